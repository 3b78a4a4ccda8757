"""The bar of new messages, the Welcome Lobby's rules card and the group
confirmation dialogs in the real program against the stand-in: a direct
chat with two unread messages says so until its X is tapped; in a group's
Welcome Lobby the rules card shows the default rules, agreeing reaches the
stand-in and un-agreeing asks first; Disband in Group Info needs the typed
sentence; "Change name" in a channel's options saves the nickname."""

import re
import time

from selenium.webdriver.common.keys import Keys

from conftest import PROGRAM, chat_message_value, click_settled, control, direct_chat_seed, proto_record, \
    seed_store, wait_for
from test_chat_history_reach import open_chat_from_list, snowflake
from test_chat_list import open_chats, sign_in_by_mail
from test_first_screens import wait_screen
from test_group_info import by_test, open_group_info, text_of
from test_group_panel import open_channel

OWN_DM = "tavikaccountid5"
PEER_NUMBER = 8
PEER = f"tavikaccountid{PEER_NUMBER}"
CHAT = f"app-dm:{OWN_DM}-{PEER}"
OWNER = "tavikaccountid1"
QUIET = "grp-quiet"
GARDEN = "grp-garden"
SENTENCE = "i confirm i want to permanently disband this group"


def test_a_direct_chat_counts_the_unread_messages_until_closed(launch, home, stand_in):
    # Four messages of two days ago; the last two, from the peer, came after the one last seen.
    base = int(time.time()) - 2 * 86_400
    rows = [(1, "Morning!", False), (2, "Hi there", True), (3, "Are you coming?", False), (4, "Ping", False)]
    ids = {n: snowflake((base + n * 60) * 1000, n) for n, _, _ in rows}
    stand_in.put_state(f"history/{CHAT}", {"rows": [
        {"message_id": ids[n], "author_id": OWN_DM if own else PEER, "body": text} for n, text, own in rows]})
    held = [chat_message_value(n, text, base + n * 60, own, ids[n]) for n, text, own in rows]
    values = direct_chat_seed(OWN_DM, PEER_NUMBER, "Eight", held, int(time.time()))
    values[f"app.chat.last_seen.{CHAT}"] = proto_record({1: 2})
    seed_store(home, values)
    run = launch(PROGRAM, env=stand_in.env)
    open_chat_from_list(run)

    # Another day: the month and day, with the year only across New Year.
    shape = re.compile(r"2 new messages since [A-Z][a-z]{2} \d{1,2}(,| \d{4},) \d{1,2}:\d{2} [AP]M")
    wait_for(lambda: shape.fullmatch(text_of(run, "new-messages-banner") or ""), timeout=20,
             what="the banner of two new messages")
    run.screenshot("new-messages-banner")
    click_settled(run, by_test(run, "new-messages-banner-close")[0])
    wait_for(lambda: not by_test(run, "new-messages-banner"), what="the banner closed")
    assert run.close() == 0


def agreed_requests(stand_in, method):
    return [r for r in stand_in.requests("chat_api", f"/v1/groups/{QUIET}/members/{OWNER}/roles")
            if r["method"] == method] + \
        [r for r in stand_in.requests("chat_api", f"/v1/groups/{QUIET}/members/{OWNER}/roles/Agreed")
         if r["method"] == method]


def test_the_welcome_lobby_rules_agree_and_unagree(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWNER)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{QUIET}']").click()
    wait_screen(run, "screen-channel-select")
    open_channel(run, "welcome-lobby")

    wait_for(lambda: (text_of(run, "group-rules-text") or "").startswith("Welcome to Quiet Readers.\n\nPlease read"),
             timeout=20, what="the default rules")
    assert text_of(run, "group-rules-agree") == "I agree to the group rules and conditions"
    assert not by_test(run, "group-rules-edit"), "a member without the power has no pencil"
    run.screenshot("group-rules-card")

    click_settled(run, by_test(run, "group-rules-agree")[0])
    wait_for(lambda: (text_of(run, "group-rules-agree") or "").endswith("(tap to un-agree)"), what="agreed")
    wait_for(lambda: agreed_requests(stand_in, "POST"), timeout=20, what="the Agreed grant")

    click_settled(run, by_test(run, "group-rules-agree")[0])
    wait_for(lambda: by_test(run, "unagree-dialog"), what="the un-agree question")
    assert not agreed_requests(stand_in, "DELETE"), "nothing is withdrawn before the answer"
    run.screenshot("group-rules-unagree-dialog")
    click_settled(run, by_test(run, "unagree-confirm")[0])
    wait_for(lambda: agreed_requests(stand_in, "DELETE"), timeout=20, what="the Agreed revoke")
    wait_for(lambda: text_of(run, "group-rules-agree") == "I agree to the group rules and conditions",
             what="not agreed again")
    assert run.close() == 0


def test_change_name_then_disband_with_the_typed_sentence(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWNER)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']").click()
    wait_screen(run, "screen-channel-select")
    open_channel(run, "general")

    # The gear's "Change name": the dialog, then Save.
    click_settled(run, run.session.find_element("css selector", "#chat-options-gear"))
    wait_for(lambda: run.has_element("chat-option-change-name"), what="the chat options")
    click_settled(run, run.session.find_element("id", "chat-option-change-name"))
    wait_for(lambda: by_test(run, "nickname-dialog"), what="the nickname dialog")
    field = by_test(run, "nickname-input")[0]
    field.send_keys("Avery the Gardener")
    run.screenshot("group-nickname-dialog")
    click_settled(run, by_test(run, "nickname-save")[0])
    wait_for(lambda: not by_test(run, "nickname-dialog"), what="the dialog closed")
    path = f"/v1/groups/{GARDEN}/members/{OWNER}/nickname"
    wait_for(lambda: stand_in.requests("chat_api", path), timeout=20, what="the nickname PUT")
    sent = stand_in.requests("chat_api", path)[0]
    assert sent["method"] == "PUT" and "Avery the Gardener" in sent["body_text"], sent

    # Group Info → Disband: disabled until the sentence is typed.
    open_group_info(run)
    click_settled(run, by_test(run, "group-disband")[0])
    wait_for(lambda: by_test(run, "disband-dialog"), what="the disband dialog")
    field = by_test(run, "disband-input")[0]
    field.send_keys(SENTENCE.upper().replace(" GROUP", ""))
    assert by_test(run, "disband-confirm")[0].get_attribute("disabled") is not None
    field.send_keys(Keys.CONTROL, "a")
    field.send_keys(SENTENCE.upper() + " ")
    wait_for(lambda: by_test(run, "disband-confirm")[0].get_attribute("disabled") is None, what="Disband enabled")
    run.screenshot("group-disband-dialog")
    click_settled(run, by_test(run, "disband-confirm")[0])
    wait_for(lambda: [r for r in stand_in.requests("chat_api", f"/v1/groups/{GARDEN}/disband")
                      if r["method"] == "POST"], timeout=20, what="the disband request")
    wait_for(lambda: run.script("return document.body.textContent.includes('Group disbanded.');"), timeout=20,
             what="Group disbanded.")
    run.screenshot("group-disbanded")
    assert run.close() == 0
