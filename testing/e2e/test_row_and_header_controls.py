"""Small controls of the chat view in the real program: the add-reaction
button beside a message's reactions opens the emoji sheet to react with any
emoji (in a direct chat and in a group channel), a Home line from a group
carries the "group" pill (a line from a direct chat none), a stored Home
event that is an audit line shows as a centred system pill, a channel's row
names its writer once the writer's profile arrives, and a direct chat
whose counterpart this device does not know yet says so when View contact or
Block is chosen."""

import json
import time

from conftest import (PROGRAM, chat_message_value, control, direct_chat_seed, proto_record, seed_store,
                      session_value, wait_for)
from test_chat_list import message_frame, open_chats, started_with_realtime
from test_chat_paths import general_of, jump_from_home_line, open_garden_channel, row_part_text, shown, shown_chat
from test_first_screens import click_tab, wait_screen
from test_message_menu import hold
from test_message_send import CHAT, open_direct_chat

UNKNOWN_PEER_CHAT = "app-dm:tavikaccountid3-tavikaccountid8"
PEER_UNKNOWN = "This contact isn\u2019t known on this device yet \u2014 try again in a moment."


def reaction_posts(stand_in):
    return [json.loads(r["body_text"]) for r in stand_in.requests("chat_api", "/v1/me/reactions")
            if r["method"] == "POST"]


def react_then_add_any_emoji(run, stand_in, row_selector, chat_id, shot):
    """Holds the row, reacts 👍 from its menu, then the add-reaction button beside the chip opens
    the emoji sheet in its reacting form, whose pick reaches the service as a second reaction."""
    hold(run, run.session.find_element("css selector", row_selector))
    wait_for(lambda: shown(run, "[data-menu-reaction='1F44D']"), what="the message menu")
    run.session.find_element("css selector", "[data-menu-reaction='1F44D']").click()
    add = f"{row_selector} [data-add-reaction='1']"
    wait_for(lambda: shown(run, add), timeout=20, what="the chip and its add button")
    before = len(reaction_posts(stand_in))
    run.session.find_element("css selector", add).click()
    wait_for(lambda: shown(run, "[data-app-test='emoji-picker-1F600']"), what="the emoji sheet")
    sheet = run.script("return document.querySelector(\"[data-app-test='gif-picker']\").textContent;")
    assert "More Emoji" in sheet, sheet
    assert not shown(run, "[data-app-test='message-menu']"), "the message menu stays shut"
    assert not shown(run, "[data-app-test='media-picker-tab-1']"), "no GIF tab while reacting"
    run.screenshot(shot)
    run.session.find_element("css selector", "[data-app-test='emoji-picker-1F600']").click()
    wait_for(lambda: not shown(run, "[data-app-test='gif-picker']"), what="the sheet to close")
    posts = wait_for(lambda: reaction_posts(stand_in)[before:], timeout=20, what="the reaction request")
    assert posts[0]["chat_id"] == chat_id and posts[0]["emoji"] == "\U0001F600", posts
    assert run.script("return document.getElementById('chat-composer-input').value;") == ""


def test_the_add_reaction_button_opens_the_emoji_sheet_to_react(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in)
    react_then_add_any_emoji(run, stand_in, "[data-server-msg-id='1001']", CHAT, "add-reaction-sheet-dm")
    assert run.close() == 0


def test_the_add_reaction_button_in_a_group_channel(launch, home, stand_in):
    made, run = started_with_realtime(launch, home, stand_in)
    open_chats(run, made)
    open_garden_channel(run)
    general = general_of(stand_in)
    frame = message_frame(general, "tavikaccountid9001", "Who has the shears?", 1)
    control(stand_in, "POST", "/realtime/send", {"frames": [frame]})
    row = f"[data-server-msg-id='{frame['message']['messageId']}']"
    wait_for(lambda: shown(run, row), timeout=20, what="the channel's message")
    react_then_add_any_emoji(run, stand_in, row, general, "add-reaction-sheet-group")
    assert run.close() == 0


def sender_of(run, text):
    return row_part_text(run, text, "[data-sender-name='1']")


def test_a_channel_row_names_its_writer_when_the_profile_comes_late(launch, home, stand_in):
    made, run = started_with_realtime(launch, home, stand_in)
    open_chats(run, made)
    open_garden_channel(run)
    # A writer the group's roster does not name, whose profile the service answers slowly.
    control(stand_in, "PUT", "/state/me/tavikaccountid4242", {"username": "quinn", "display_name": "Quinn Hart"})
    stand_in.add_fault({"service": "chat_api", "path": "/v1/accounts/by-tavikaccountids", "method": "POST",
                        "action": "delay", "delay_ms": 2500, "count": 1})
    frame = message_frame(general_of(stand_in), "tavikaccountid4242", "Seeds are in the shed", 1)
    del frame["message"]["authorSlug"]
    control(stand_in, "POST", "/realtime/send", {"frames": [frame]})
    wait_for(lambda: sender_of(run, "Seeds are in the shed") == "\u2014", timeout=20, what="the unnamed row")
    run.screenshot("late-profile-before")
    wait_for(lambda: sender_of(run, "Seeds are in the shed") == "quinn", timeout=20, what="the writer's name")
    run.screenshot("late-profile-named")
    assert run.close() == 0


def home_line(run, text):
    return run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".find(l => l.textContent.includes(arguments[0])) || null;", text)


def test_a_home_line_from_a_group_carries_the_group_pill(launch, home, stand_in):
    made, run = started_with_realtime(launch, home, stand_in)
    open_chats(run, made)
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=20,
             what="a realtime session")
    drew = made["dms"][-1]
    in_group, in_dm = "The tulips are up", "Running late, sorry"
    control(stand_in, "POST", "/realtime/send", {"frames": [
        message_frame(general_of(stand_in), "tavikaccountid9001", in_group, 1),
        message_frame(drew["chat_id"], drew["peer"], in_dm, 2)]})
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    for text in (in_group, in_dm):
        wait_for(lambda: home_line(run, text), timeout=30, what=f"the Home line of {text!r}")
    pill = "return arguments[0].querySelector(\"[data-home-group='1']\");"
    wait_for(lambda: run.script(pill, home_line(run, in_group)), what="the group pill")
    assert run.script("return arguments[0].textContent;", run.script(pill, home_line(run, in_group))) == "group"
    assert run.script(pill, home_line(run, in_dm)) is None, "a direct chat's line has no pill"
    run.script("arguments[0].scrollIntoView({block: 'center'});", home_line(run, in_group))
    run.screenshot("home-line-group-pill")
    assert run.close() == 0


def test_a_stored_audit_event_shows_as_a_system_pill_in_home(launch, home, stand_in):
    now = int(time.time())
    hello = chat_message_value(1, "Hello from Eight", now - 600, False, 1001)
    seed = direct_chat_seed("tavikaccountid5", 8, "Eight", [hello], now)
    seed["app.chat.home_events"] = proto_record(
        {1: [proto_record({1: 7, 2: "[chat-audit] Eight changed the chat's settings", 3: now - 300})]})
    seed_store(home, seed)
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    pill = "#chat-messages-scroll [data-system-pill='1']"
    wait_for(lambda: shown(run, pill), timeout=20, what="the system pill")
    assert run.script(f"return document.querySelector(\"{pill}\").textContent;") == (
        "Eight changed the chat's settings")
    assert "System message" not in run.script("return document.getElementById('chat-messages-scroll').textContent;")
    run.screenshot("home-audit-system-pill")
    assert run.close() == 0


def choose_option(run, option):
    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: shown(run, f"#{option}"), what="the chat options")
    run.session.find_element("css selector", f"#{option}").click()
    wait_for(lambda: not shown(run, f"#{option}"), what="the menu to close")


def test_contact_actions_on_an_unknown_counterpart_say_why(launch, home, stand_in):
    # A direct chat whose id does not name the signed-in account beside its peer, and whose peer's
    # number was never stored: nothing tells this device who the counterpart is.
    now = int(time.time())
    hello = chat_message_value(1, "Hello from Eight", now - 600, False, 1001)
    seed = direct_chat_seed("tavikaccountid3", 8, "Eight", [hello], now)
    del seed["app.mls.dm_peer_account_numbers"]
    seed["tavikaccountid_session"] = session_value("tavikaccountid5")
    seed_store(home, seed)
    run = launch(PROGRAM, env=stand_in.env)
    jump_from_home_line(run, "Hello from Eight")
    assert shown_chat(run) == UNKNOWN_PEER_CHAT

    def says_why():
        return PEER_UNKNOWN in run.script("return document.body.textContent;")

    choose_option(run, "chat-option-view-contact")
    wait_for(says_why, what="the reason in a toast")
    assert shown_chat(run) == UNKNOWN_PEER_CHAT, "no card opened"
    run.screenshot("unknown-peer-view-contact")
    wait_for(lambda: not says_why(), timeout=15, what="the toast to go")
    choose_option(run, "chat-option-block")
    wait_for(says_why, what="the reason in a toast")
    assert stand_in.requests("chat_api", "/v1/friendships/action") == [], "nobody blocked"
    run.screenshot("unknown-peer-block")
    assert run.close() == 0
