"""Reactions on Home lines and on notes in the real program with the stand-in's
demo account: a reaction put on a direct chat's Home line names that chat and
the message to the service, and its chip stays on the line when Home is drawn
anew; a reaction on a note in the notes chat names the notes channel."""

import json

from conftest import PROGRAM, control, seed_store, session_value, settled_element, wait_for
from test_chat_list import open_chats
from test_first_screens import click_tab, wait_screen
from test_live_chat import settled_screenshot
from test_message_menu import hold, shown
from test_notes_stay import ACCOUNT

THUMBS = "\U0001F44D"


def reaction_posts(stand_in):
    return [json.loads(r["body_text"]) for r in stand_in.requests("chat_api", "/v1/me/reactions")
            if r["method"] == "POST"]


def chips_on(run, text):
    return run.script("const r = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".find(r => r.textContent.includes(arguments[0]));"
                      " return r ? [...r.querySelectorAll('[data-reaction-chip]')].map(c => c.dataset.reactionChip)"
                      " : [];", text)


def react_on(run, text):
    row = ("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
           ".find(r => r.textContent.includes(arguments[0])) || null;")
    # Histories still landing grow the list and move the row: a press made then lands on
    # whatever row has come under the pointer, as a user's would.
    settled_element(run, lambda: run.script(row, text))
    hold(run, run.script(row, text), 800)
    wait_for(lambda: shown(run, "[data-menu-reaction='1F44D']"), what="the message menu")
    shown(run, "[data-menu-reaction='1F44D']")[0].click()


def test_a_home_lines_reaction_names_its_chat_and_keeps_its_chip(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    seed_store(home, {"tavikaccountid_session": session_value(ACCOUNT, ACCOUNT)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    dm = list(reversed(made["dms"]))[0]
    line = f"Hello from {dm['name'].split()[0]}"
    react_on(run, line)
    post = wait_for(lambda: reaction_posts(stand_in), what="the reaction at the service")[0]
    assert post["chat_id"] == dm["chat_id"] and post["emoji"] == THUMBS, post
    wait_for(lambda: THUMBS in chips_on(run, line), what="the chip on the Home line")
    # Home drawn anew from its lines: the chip is the message's, kept under its chat.
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: THUMBS in chips_on(run, line), what="the chip on the Home line drawn anew")
    settled_screenshot(run, "home-reaction-chip")

    # A note with its server id (the notes channel's history holds it) takes a reaction too.
    notes = f"app-dm:{ACCOUNT}-{ACCOUNT}"
    stand_in.put_state(f"history/{notes}", {"rows": [
        {"message_id": 391_000_000_000_000_000, "author_id": ACCOUNT, "body": "Kept note", "kind": "self-note"}]})
    open_chats(run, made)
    run.session.find_element("css selector", ".chat-row[data-chat-id='self']").click()
    wait_screen(run, "screen-chat")
    react_on(run, "Kept note")
    wait_for(lambda: [p for p in reaction_posts(stand_in) if p["chat_id"] == notes], timeout=15,
             what="the note's reaction at the service")
    wait_for(lambda: THUMBS in chips_on(run, "Kept note"), what="the chip on the note")
    settled_screenshot(run, "note-reaction-chip")
    assert run.close() == 0
