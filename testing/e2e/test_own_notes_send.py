"""Notes written in the real program reach the service and outlive a
restart: one typed in the own notes chat (opened from the Chats list) and
one typed in Home, each sent to the notes channel with its own kind, each
shown again after the program starts anew."""

from conftest import PROGRAM, control, wait_for
from test_chat_list import OWN, open_chats, seeded
from test_first_screens import click_tab, wait_screen

NOTES = f"app-dm:{OWN}-{OWN}"
IN_NOTES = "Notes chat: call the plumber"
IN_HOME = "Home note: buy milk"
BUTTON = "[data-app-test='composer-action-button']"


def sent_notes(stand_in):
    return [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"] if m["channel_id"] == NOTES]


def list_text(run):
    return run.script("const l = document.getElementById('chat-messages-scroll'); return l ? l.textContent : '';")


def rows_reading(run, text):
    return run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".filter(r => r.textContent.includes(arguments[0])).length;", text)


def type_and_send(run, text):
    run.wait_element("chat-composer-input")
    run.session.find_element("id", "chat-composer-input").send_keys(text)
    wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", BUTTON) == "send",
             what="the send button")
    run.session.find_element("css selector", BUTTON).click()
    wait_for(lambda: run.script("return document.getElementById('chat-composer-input').value;") == "",
             what="the composer to clear")


def open_notes(run, made):
    open_chats(run, made)
    run.session.find_element("css selector", ".chat-row[data-chat-id='self']").click()
    wait_screen(run, "screen-chat")


def test_notes_typed_in_the_notes_chat_and_in_home_reach_the_service_and_outlive_a_restart(launch, home, stand_in):
    made = seeded(stand_in, home)
    # The service keeps what is sent to the notes channel as its history.
    stand_in.put_state(f"history/{NOTES}", {"rows": []})
    run = launch(PROGRAM, env=stand_in.env)

    open_notes(run, made)
    type_and_send(run, IN_NOTES)
    wait_for(lambda: IN_NOTES in list_text(run), what="the note in the notes chat")
    wait_for(lambda: [m["body"] for m in sent_notes(stand_in)] == [IN_NOTES], timeout=20,
             what="the note at the service")
    run.screenshot("own-notes-sent-in-notes")

    run.session.find_element("css selector", "#chat-back").click()
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    type_and_send(run, IN_HOME)
    wait_for(lambda: IN_HOME in list_text(run), timeout=15, what="the note in Home")
    wait_for(lambda: [m["body"] for m in sent_notes(stand_in)] == [IN_NOTES, IN_HOME], timeout=20,
             what="the Home note at the service")
    run.screenshot("own-notes-sent-in-home")
    kinds = [m["kind"] for m in sent_notes(stand_in)]
    assert kinds == ["self-note", "self-note-home"], kinds
    assert run.close() == 0

    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: IN_HOME in list_text(run) and IN_NOTES in list_text(run), timeout=20,
             what="both notes in Home after the restart")
    assert (rows_reading(run, IN_HOME), rows_reading(run, IN_NOTES)) == (1, 1)
    run.screenshot("own-notes-home-after-restart")
    open_notes(run, made)
    wait_for(lambda: IN_NOTES in list_text(run), timeout=20, what="the note in the notes chat after the restart")
    wait_for(lambda: IN_HOME in list_text(run), timeout=20, what="the Home note in the notes chat")
    assert (rows_reading(run, IN_HOME), rows_reading(run, IN_NOTES)) == (1, 1)
    run.screenshot("own-notes-notes-after-restart")
    # Each was sent once.
    assert len(sent_notes(stand_in)) == 2
    assert run.close() == 0
