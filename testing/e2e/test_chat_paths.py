"""Paths through the chat view in the real program, each walked in a group
channel and in a direct chat of the stand-in's seeded account: Reply on a
Home line opens the line's own chat (for a group, the channel that holds the
message) with the reply bar on the message, and Back returns to Home; "Move to Auto Archive" takes the
chat's row out of the chat list (for a channel, its group's row) and leaves
the channel's title alone; a shared contact the service refuses for good
says "not sent"; and a message's age moves on while the chat stays open."""

import time

from conftest import PROGRAM, chat_message_value, control, direct_chat_seed, seed_store, wait_for, wait_settled
from test_attach_menu import friend_nina
from test_channel_select import open_garden
from test_chat_list import message_frame, open_chats, row_ids, seeded, sign_in_by_mail, started_with_realtime
from test_first_screens import click_tab, wait_screen
from test_group_panel import open_channel, seed_channels
from test_message_menu import hold

GARDEN = "grp-garden"
SCROLL = "#chat-messages-scroll"


def shown(run, selector):
    return run.session.find_elements("css selector", selector)


def shown_chat(run):
    return run.script("const s = document.getElementById('screen-chat'); return s ? s.dataset.chatId : null;")


def header_title(run):
    """The header's title: a channel's line ("Garden Club#general"), else the chat's title."""
    return run.script("const t = document.getElementById('chat-header-channel-line')"
                      " || document.getElementById('chat-header-title'); return t ? t.textContent : null;")


def general_of(stand_in):
    return next(c["channel_uuid"] for c in control(stand_in, "GET", f"/state/groups/{GARDEN}/channels")["channels"]
                if c["name"] == "general")


def open_garden_channel(run, name="general"):
    """From the chat list: the garden's channel list, then the channel."""
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']").click()
    wait_screen(run, "screen-channel-select")
    row = f"#screen-channel-select .channel-row[data-channel='{name}']"
    wait_for(lambda: shown(run, row), timeout=30, what=f"the {name} channel")
    run.session.find_element("css selector", row).click()
    wait_screen(run, "screen-chat")
    run.wait_element("chat-composer-input")


def open_direct_chat(run, chat_id):
    run.session.find_element("css selector", f".chat-row[data-chat-id='{chat_id}']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: shown_chat(run) == chat_id, what="the direct chat")
    run.wait_element("chat-composer-input")


def back_to_chat_list(run):
    """From a chat: back, and for a channel back again from its channel list."""
    run.session.find_element("css selector", "#chat-back").click()
    wait_for(lambda: shown(run, "#screen-channel-select") or shown(run, "#screen-chat-list"), what="back")
    if shown(run, "#screen-channel-select"):
        run.session.find_element("css selector", "#screen-channel-select .rail-back").click()
    wait_screen(run, "screen-chat-list")


HOME_LANDED = "document.querySelector('#chat-messages-scroll[data-initial-scrolled=\"1\"]') !== null"


def home_scroll(run):
    return run.script("const s = document.getElementById('chat-messages-scroll');"
                      " return [s.scrollTop, s.scrollHeight - s.clientHeight];")


def reply_on_home_line(run, text):
    """Holds the Home line that reads `text` and chooses Reply in its menu; answers the feed's
    scroll offset where the line was held."""
    line = ("return [...document.querySelectorAll('#chat-messages-scroll .home-feed-line')]"
            ".find(l => l.textContent.includes(arguments[0])) || null;")
    wait_for(lambda: run.script(line, text), timeout=30, what=f"the Home line of {text!r}")
    # The feed first lands where the user left it, then the line is scrolled to.
    wait_for(lambda: run.script(f"return {HOME_LANDED};"), what="the feed at its place")
    run.script("arguments[0].scrollIntoView({block: 'center'});", run.script(line, text))
    # The feed takes in the lines that came with this one for a moment: the press waits until it is still.
    wait_settled(run, run.script(line, text), timeout=30)
    held_at = home_scroll(run)[0]
    hold(run, run.script(line, text))
    wait_for(lambda: shown(run, "[data-menu-entry='reply']"), what="the message menu")
    run.session.find_element("css selector", "[data-menu-entry='reply']").click()
    return held_at


def reply_bar_text(run):
    return run.script("const p = document.querySelector(\"[data-app-test='reply-bar-preview']\");"
                      "return p ? p.textContent : null;")


def test_reply_on_a_home_line_opens_its_chat_with_the_reply_bar(launch, home, stand_in):
    made, run = started_with_realtime(launch, home, stand_in)
    open_chats(run, made)
    # The garden's channel list, opened once, keeps its channels on this device.
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']").click()
    wait_screen(run, "screen-channel-select")
    wait_for(lambda: len(shown(run, "#screen-channel-select .channel-row")) >= 4, timeout=30,
             what="the garden's channels")
    run.session.find_element("css selector", "#screen-channel-select .rail-back").click()
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=20,
             what="a realtime session")

    general = general_of(stand_in)
    drew = made["dms"][-1]
    in_group, in_dm = "Who brought the tomato seedlings?", "Lunch at noon tomorrow?"
    group_frame = message_frame(general, "tavikaccountid9001", in_group, 1)
    dm_frame = message_frame(drew["chat_id"], drew["peer"], in_dm, 2)
    control(stand_in, "POST", "/realtime/send", {"frames": [group_frame, dm_frame]})
    wait_for(lambda: row_ids(run)[1] in (GARDEN, drew["chat_id"]), timeout=20, what="the messages in the list")

    # A line from the group: its channel opens, the reply bar on the message.
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    left_at = reply_on_home_line(run, in_group)
    wait_for(lambda: shown_chat(run) == general, timeout=20, what="#general")
    wait_for(lambda: in_group in (reply_bar_text(run) or ""), timeout=20, what="the reply bar on the message")
    assert header_title(run) == "Garden Club#general", header_title(run)
    run.screenshot("chat-paths-reply-from-home-group")
    run.session.find_element("id", "chat-composer-input").send_keys("I did")
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    sent = wait_for(lambda: [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
                             if m["body"] == "I did"], timeout=20, what="the reply at the service")
    assert sent[0]["channel_id"] == general
    assert sent[0]["reply_to"] == int(group_frame["message"]["messageId"])

    # Back returns to Home, where the user came from, not to the group's channel list; the feed
    # lands where the line was held, not at its top.
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: run.script(f"return {HOME_LANDED};"), what="the feed at its place")
    run.screenshot("chat-paths-reply-from-home-group-back")
    # Lines above the place may still grow (a picture loading): the feed follows them within frames.
    landed = lambda: (lambda top, bottom: top >= min(left_at, bottom) - 2 > 0)(*home_scroll(run))  # noqa: E731
    try:
        wait_for(landed, timeout=5, what="the feed where the line was held")
    except AssertionError as e:
        raise AssertionError(f"{e}: (top, bottom) {home_scroll(run)}, held at {left_at}") from None

    # A line from a direct chat: that chat opens, the reply bar on the message.
    reply_on_home_line(run, in_dm)
    wait_for(lambda: shown_chat(run) == drew["chat_id"], timeout=20, what="the direct chat")
    wait_for(lambda: in_dm in (reply_bar_text(run) or ""), timeout=20, what="the reply bar on the message")
    run.screenshot("chat-paths-reply-from-home-dm")
    run.session.find_element("id", "chat-composer-input").send_keys("Sure")
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    sent = wait_for(lambda: [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
                             if m["body"] == "Sure"], timeout=20, what="the reply at the service")
    assert sent[0]["channel_id"] == drew["chat_id"]
    assert sent[0]["reply_to"] == int(dm_frame["message"]["messageId"])
    assert run.close() == 0


def archive_open_chat(run):
    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: shown(run, "#chat-option-archive"), what="the chat options")
    run.session.find_element("css selector", "#chat-option-archive").click()
    wait_for(lambda: "Moved to Auto Archive" in run.script("return document.body.textContent;"),
             what="the toast")


def test_auto_archive_moves_a_channels_group_and_a_direct_chat_out_of_the_list(launch, home, stand_in):
    made = seeded(stand_in, home)
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)

    open_garden_channel(run)
    archive_open_chat(run)
    assert header_title(run) == "Garden Club#general", header_title(run)
    run.screenshot("chat-paths-archived-channel")
    back_to_chat_list(run)
    wait_for(lambda: GARDEN not in row_ids(run), timeout=15, what="the garden out of the chat list")

    drew = made["dms"][-1]["chat_id"]
    open_direct_chat(run, drew)
    archive_open_chat(run)
    back_to_chat_list(run)
    wait_for(lambda: drew not in row_ids(run), timeout=15, what="the direct chat out of the chat list")
    run.screenshot("chat-paths-archived-list")
    assert run.close() == 0


def archived_view_ids(run):
    """The Archived Chats view's rows, then back to the main list."""
    run.session.find_element("css selector", "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.session.find_element("id", "chat-list-view-archived").click()
    wait_for(lambda: "self" not in row_ids(run), what="the Archived view")
    ids = row_ids(run)
    run.session.find_element("css selector", "#chat-list-top-bar > div:first-child > div:first-child > div").click()
    wait_for(lambda: "self" in row_ids(run), what="the main list again")
    return ids


def test_a_group_archived_from_its_channel_stays_listed_exactly_while_unread(launch, stand_in):
    """Signed in by e-mail, with unread posts in #seed-swap: archiving from #general keeps the group in the
    main list while #seed-swap is unread, and reading it takes the group out at once; the Archived view
    holds it all along."""
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    seed_channels(stand_in)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)

    open_garden_channel(run)
    archive_open_chat(run)
    back_to_chat_list(run)
    wait_for(lambda: "self" in row_ids(run), what="the main list")
    assert GARDEN in row_ids(run), "#seed-swap is unread"
    run.screenshot("chat-paths-archived-group-unread")
    assert archived_view_ids(run) == [GARDEN]

    open_garden_channel(run, "seed-swap")
    wait_for(lambda: "cherry tomato" in run.script("return document.body.textContent;"), timeout=30,
             what="#seed-swap's messages")
    back_to_chat_list(run)
    wait_for(lambda: GARDEN not in row_ids(run), timeout=15, what="the read group out of the main list")
    run.screenshot("chat-paths-archived-group-read")
    assert archived_view_ids(run) == [GARDEN]
    assert run.close() == 0


def refuse_next_send(stand_in, status):
    stand_in.add_fault({"service": "chat_api", "path": "/v1/messages", "method": "POST", "status": status,
                        "body": {}, "count": 1})


def share_contact(run):
    run.session.find_element("css selector", "[data-app-test='composer-attach']").click()
    wait_for(lambda: shown(run, "[data-attach-entry='Contact']"), what="the attach menu")
    run.session.find_element("css selector", "[data-attach-entry='Contact']").click()
    wait_for(lambda: shown(run, "[data-contact-row='Nina Park']"), what="the friend")
    run.session.find_element("css selector", "[data-contact-row='Nina Park']").click()


def refused_row_text(run):
    return run.script(
        "const r = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
        ".find(r => r.textContent.includes('Shared contact: Nina Park'));"
        "return r && r.querySelector(\"[data-send-failed='1']\") ? r.textContent : null;")


def test_a_refused_contact_share_says_not_sent_in_a_channel_and_a_direct_chat(launch, home, stand_in):
    made = seeded(stand_in, home)
    seed_store(home, friend_nina(stand_in))
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)

    for where, kind, status in (("channel", "group", 404), ("direct", "dm", 409)):
        if where == "channel":
            open_garden_channel(run)
        else:
            open_direct_chat(run, made["dms"][-1]["chat_id"])
        refuse_next_send(stand_in, status)
        share_contact(run)
        text = wait_for(lambda: refused_row_text(run), timeout=20, what="the refused share's row")
        assert f"not sent — The server refused this message (HTTP {status})." in text, text
        assert "(@nina)" in text, "the user name is shared"
        run.screenshot(f"chat-paths-refused-share-{kind}")
        back_to_chat_list(run)
    assert run.close() == 0


def row_part_text(run, text, selector):
    """The text of the part `selector` of the shown row that reads `text`; None without one."""
    return run.script(
        "const r = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
        ".find(r => r.textContent.includes(arguments[0]));"
        "const a = r && r.querySelector(arguments[1]); return a ? a.textContent : null;", text, selector)


def age_of(run, text):
    return row_part_text(run, text, "[data-age]")


def jump_from_home_line(run, text):
    """On Home, follows the jump of the line that reads `text` into its chat."""
    wait_screen(run, "screen-home-feed")
    line = f"//*[@id='chat-messages-scroll']//*[contains(text(), '{text}')]"
    wait_for(lambda: run.session.find_elements("xpath", line), what="the chat's line in the Home feed")
    run.session.find_element("xpath", line + "/ancestor::*[@data-msg-id][1]//*[@data-jump]").click()
    wait_screen(run, "screen-chat")


def test_a_messages_age_moves_on_while_the_chat_stays_open(launch, home, stand_in):
    now = int(time.time())
    hello = chat_message_value(1, "Hello from Eight", now - 30, False, 1001)
    seed_store(home, direct_chat_seed("tavikaccountid5", 8, "Eight", [hello], now))
    run = launch(PROGRAM, env=stand_in.env)
    jump_from_home_line(run, "Hello from Eight")
    wait_for(lambda: (age_of(run, "Hello from Eight") or "").endswith("seconds ago"), what="the age in seconds")
    run.screenshot("chat-paths-age-before")
    wait_for(lambda: age_of(run, "Hello from Eight") in ("1 min ago", "2 mins ago"), timeout=90,
             what="the age to move on")
    run.screenshot("chat-paths-age-after")
    assert run.close() == 0


def test_back_from_a_mention_in_a_channel_returns_to_the_channel(launch, stand_in):
    """"@casey" in #general opens the direct chat with Casey Moor; Back returns to #general, not to
    the chat list."""
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    now = int(time.time() * 1000)
    general = general_of(stand_in)
    stand_in.put_state(f"history/{general}", {"rows": [
        {"message_id": ((now - 60_000 - 1_704_067_200_000) << 22) | 1, "author_id": "tavikaccountid9001",
         "body": "Ask @casey about the seed swap"}]})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    open_channel(run, "general")
    mention = "//*[@id='chat-messages-scroll']//span[text()='@casey']"
    wait_for(lambda: run.session.find_elements("xpath", mention), timeout=30, what="the line with @casey")
    run.session.find_element("xpath", mention).click()
    wait_for(lambda: header_title(run) == "Casey Moor", timeout=20, what="Casey Moor's chat")
    run.session.find_element("css selector", "#chat-back").click()
    wait_for(lambda: shown_chat(run) == general, timeout=20, what="#general again")
    assert header_title(run) == "Garden Club#general", header_title(run)
    run.screenshot("chat-paths-mention-back-to-channel")
    assert run.close() == 0
