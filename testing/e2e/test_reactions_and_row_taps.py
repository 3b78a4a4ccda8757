"""Reactions under messages and the taps of a message row, in the real
program against the stand-in's demo account: a Home line's jump icon opens
its chat; in the chat with Casey Moor the history's reaction chips show their
pictures, a realtime ReactionChanged adds a chip, a held message opens the
menu and a chip tap toggles the user's reaction."""

import json

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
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
    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", f"{SCROLL} [data-jump]")
    run.session.find_element("css selector", f"{SCROLL} [data-jump]").click()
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
    run.session.find_element("css selector", chip(row, PARTY)).click()
    wait_for(lambda: chip_count(run, chip(row, PARTY)) == "2", what="the user's reaction on the chip")
    assert shown(run, chip(row, PARTY) + "[data-mine]")
    posts = wait_for(
        lambda: [r for r in stand_in.requests("chat_api", "/v1/me/reactions") if r["method"] == "POST"],
        what="the reaction request")
    assert json.loads(posts[0]["body_text"])["emoji"] == PARTY

    run.screenshot("reactions-chip-toggled")
    assert run.close() == 0
