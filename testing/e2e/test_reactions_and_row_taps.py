"""Reactions under messages and the taps of a message row, in the real
program against the stand-in's demo account: a Home line's jump icon opens
its chat; in the chat with Casey Moor the history's reaction chips show their
pictures, a realtime ReactionChanged adds a chip, a held message opens the
menu and a chip tap toggles the user's reaction. In a group's channel a
sender's name tap puts the mention into the composer."""

import json
import time

from conftest import PROGRAM, click_settled, click_settled_at, control, seed_store, session_value, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS, jwt_for, open_chats
from test_first_screens import wait_screen
from test_message_menu import hold

OWN = "tavikaccountid5"
SCROLL = "#chat-messages-scroll"
LAUGH, THUMB, PARTY = "\U0001F602", "\U0001F44D", "\U0001F389"


def shown(run, selector):
    return run.session.find_elements("css selector", selector)


def chip(row, emoji):
    return f"{row} [data-reaction-chip='{emoji}']"


def chip_count(run, selector):
    return run.script("const c = document.querySelector(arguments[0]); return c ? c.textContent : null;", selector)


def pictures_loaded(run, row):
    return run.script(
        "const imgs = Array.from(document.querySelectorAll(arguments[0] + ' [data-reaction-chip] img'));"
        "return imgs.length > 0 && imgs.every(i => i.complete && i.naturalWidth > 0);", row)


def test_chips_the_hold_and_the_row_taps(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    # A Home line's jump icon opens the chat the line came from.
    wait_for(lambda: shown(run, f"{SCROLL} [data-jump]"), timeout=30, what="a Home line's jump icon")
    click_settled_at(run, f"{SCROLL} [data-jump]")
    wait_screen(run, "screen-chat")
    opened = run.script("return document.getElementById('screen-chat').dataset.chatId;")
    assert opened in [d["chat_id"] for d in made["dms"]], opened
    run.session.find_element("id", "chat-back").click()

    open_chats(run, made)
    casey = made["dms"][1]
    run.session.find_element("css selector", f".chat-row[data-chat-id='{casey['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: run.script(
        "return Array.from(document.querySelectorAll(arguments[0] + ' [data-server-msg-id]'))"
        ".some(r => r.textContent.includes('Hello from Casey'));", SCROLL), timeout=30, what="Casey's last message")
    row_id = run.script(
        "return Array.from(document.querySelectorAll(arguments[0] + ' [data-server-msg-id]'))"
        ".find(r => r.textContent.includes('Hello from Casey')).dataset.serverMsgId;", SCROLL)
    row = f"{SCROLL} [data-server-msg-id='{row_id}']"

    # The history's chips: 👍 1 before 😂 2, the laugh the user's own.
    wait_for(lambda: chip_count(run, chip(row, LAUGH)) == "2", timeout=20, what="the history's chips")
    assert chip_count(run, chip(row, THUMB)) == "1"
    assert run.script("return Array.from(document.querySelectorAll(arguments[0] + ' [data-reaction-chip]'))"
                      ".map(c => c.dataset.reactionChip);", row) == [THUMB, LAUGH]
    assert shown(run, chip(row, LAUGH) + "[data-mine]")
    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", row)
    wait_for(lambda: pictures_loaded(run, row), timeout=20, what="the chips' pictures")

    # A reaction from the realtime channel adds a chip.
    control(stand_in, "POST", "/realtime/send", {"frames": [{"reactionChanged": {
        "channelId": casey["chat_id"], "messageSnowflake": row_id, "emoji": PARTY,
        "tavikaccountid": casey["peer"], "action": "added"}}]})
    wait_for(lambda: chip_count(run, chip(row, PARTY)) == "1", timeout=20, what="the realtime reaction's chip")
    wait_for(lambda: pictures_loaded(run, row), timeout=20, what="the new chip's picture")
    run.screenshot("reactions-chips")

    # A 600 ms hold opens the message menu.
    hold(run, run.session.find_element("css selector", row), 600)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the message menu")
    run.screenshot("reactions-held-menu")
    run.session.find_element("css selector", "[data-app-test='message-menu-backdrop']").click()
    wait_for(lambda: not shown(run, "[data-app-test='message-menu']"), what="the menu to close")

    # A chip tap: the user joins the party.
    click_settled(run, run.session.find_element("css selector", chip(row, PARTY)))
    wait_for(lambda: chip_count(run, chip(row, PARTY)) == "2", what="the user's reaction on the chip")
    assert shown(run, chip(row, PARTY) + "[data-mine]")
    posts = wait_for(
        lambda: [r for r in stand_in.requests("chat_api", "/v1/me/reactions") if r["method"] == "POST"],
        what="the reaction request")
    assert json.loads(posts[0]["body_text"])["emoji"] == PARTY

    run.screenshot("reactions-chip-toggled")
    assert run.close() == 0


NAMES = "grp-name-tap"


def test_a_group_senders_name_tap_puts_the_mention_in_the_composer(launch, home, stand_in):
    """A group of its own, so that the demo account's groups and the chat
    list's order stay as other tests expect them."""
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    casey = made["dms"][1]
    control(stand_in, "PUT", f"/state/groups/{NAMES}", {
        "group_id": NAMES, "name": "Name Tap Club", "bio": "", "searchable": False,
        "group_link_enabled": False, "created_at": "2026-01-01T00:00:00Z", "tavikaccountid": OWN})
    channel = "00000001-0000-4000-8000-00000000abcd"
    control(stand_in, "PUT", f"/state/groups/{NAMES}/channels", {"channels": [
        {"channel_uuid": channel, "name": "talk", "category": "Channels", "display_order": 0,
         "created_at": "2026-01-01T00:00:00Z"}]})
    control(stand_in, "PUT", f"/state/groups/{NAMES}/members", {"members": [
        {"tavikaccountid": OWN, "username": "avery", "display_name": "Avery Demo", "nickname": ""},
        {"tavikaccountid": casey["peer"], "username": "casey", "display_name": casey["name"], "nickname": ""}]})
    # The owner has agreed to the group's rules: its channels show.
    control(stand_in, "PUT", f"/state/member-roles/{NAMES}/{OWN}", {"roles": ["Agreed"]})
    control(stand_in, "PUT", f"/state/my-groups/{OWN}", {"groups": [g["id"] for g in made["groups"]] + [NAMES]})
    now = int(time.time() * 1000)
    control(stand_in, "PUT", f"/state/history/{channel}", {"rows": [
        {"message_id": ((now - 60_000 - SNOWFLAKE_EPOCH_MS) << 22) | 1, "author_id": casey["peer"],
         "body": "Who brings the seeds?"}]})
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    open_chats(run, made)
    # The list still fills in (the chats' details arrive a few a second): the press waits for the row to rest.
    click_settled_at(run, f".chat-row[data-chat-id='{NAMES}']")
    wait_screen(run, "screen-channel-select")
    wait_for(lambda: shown(run, ".channel-row[data-channel='talk']"), timeout=30, what="the group's channel")
    run.session.find_element("css selector", ".channel-row[data-channel='talk']").click()
    name = f"{SCROLL} [data-sender-name]"
    casey_named = lambda: [n for n in shown(run, name) if n.text.lower().startswith("casey")]
    wait_for(lambda: shown(run, name), timeout=30, what="the channel's message")
    # A row drawn before the sender's profile is cached keeps its placeholder
    # name until it is drawn again (rows do not follow the profile cache):
    # the channel is opened a second time then.
    try:
        wait_for(casey_named, timeout=10, what="the sender's name")
    except AssertionError:
        run.session.find_element("id", "chat-back").click()
        wait_screen(run, "screen-channel-select")
        run.session.find_element("css selector", ".channel-row[data-channel='talk']").click()
    sender = wait_for(casey_named, timeout=30, what="the sender's name")[0]
    sender.click()
    # The mention writes the member's user name, not the name the row shows.
    composer = run.session.find_element("id", "chat-composer-input")
    wait_for(lambda: composer.get_attribute("value") == "@casey ", what="the mention in the composer")
    run.screenshot("reactions-group-name-tap")
    assert run.close() == 0
