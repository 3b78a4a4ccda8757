"""Every kind of chat answers the same controls in the real program, on the
stand-in's Garden Club: in #general after its Group Info screen and back, a
member's name in the channel's panel opens the member's card; in #general
opened from the channel list, an "@" mention opens the direct chat it names."""

import time

from conftest import PROGRAM, click_settled, control, wait_for
from test_channel_select import open_garden, uuid_of
from test_chat_list import sign_in_by_mail
from test_first_screens import wait_screen
from test_group_info import by_test, open_group_info
from test_group_panel import GARDEN, OWN, PEER, open_channel, snowflake


def shown_chat(run):
    return run.script("const s = document.getElementById('screen-chat'); return s ? s.dataset.chatId : null;")


def test_member_taps_and_mentions_in_every_kind_of_channel(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN)
    now = int(time.time() * 1000)
    general = uuid_of(stand_in, GARDEN, "general")
    stand_in.put_state(f"history/{general}", {"rows": [
        {"message_id": snowflake(now - 60_000, 1), "author_id": PEER, "body": f"ask @{PEER} about the seeds"}]})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    open_channel(run, "general")

    # Group Info and back: the channel again, now as the chat screen of its group.
    open_group_info(run)
    click_settled(run, by_test(run, "info-panel-back")[0])
    wait_for(lambda: not run.has_element("group-info-panel"), what="the channel again")
    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    wait_for(lambda: len(by_test(run, "member-name")) > 1, timeout=30, what="the members")
    name = by_test(run, "member-name")[1].text
    click_settled(run, by_test(run, "member-name")[1])
    wait_for(lambda: run.has_element("screen-contact-card"), timeout=15, what="the member's card")
    wait_for(lambda: name in run.script("return document.getElementById('contact-card-name').textContent;"),
             timeout=15, what="the card names the member")
    run.screenshot("chat-kinds-member-card")
    run.session.find_element("css selector", "#contact-card-back").click()
    wait_for(lambda: shown_chat(run) == general, timeout=15, what="back in #general")

    # From the channel list again: the mention opens the direct chat with the peer.
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-channel-select")
    open_channel(run, "general")
    mention = f"@{PEER}"
    wait_for(lambda: run.script(
        "return [...document.querySelectorAll('[data-message-text] span')].some(s => s.textContent === arguments[0]);",
        mention), timeout=30, what="the mention")
    run.script("[...document.querySelectorAll('[data-message-text] span')]"
               ".find(s => s.textContent === arguments[0]).click();", mention)
    wait_for(lambda: (shown_chat(run) or general) != general, timeout=15, what="the direct chat")
    assert PEER.removeprefix("tavikaccountid") in shown_chat(run), shown_chat(run)
    run.screenshot("chat-kinds-mention-dm")
    assert run.close() == 0
