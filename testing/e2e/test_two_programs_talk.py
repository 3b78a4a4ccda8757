"""Two copies of the program talk live through one stand-in, each with its own
data folder and session bus, signed in as Avery and Drew, who share a DM. A
message Drew writes shows in Avery's chat list row, and with the chat open in
her list, each within 2 s of the service taking it; Drew's typing shows in
Avery's open chat; Avery's message reads "read" once Drew has the chat open;
a reaction Drew puts on it shows on both sides."""

import time

from conftest import control, wait_for
from test_chat_list import preview_of
from test_live_chat import chat_text, settled_screenshot
from test_message_menu import hold
from test_own_notes_send import type_and_send
from test_two_programs_call import open_chat_row, subscribed, two_programs
from test_first_screens import wait_screen

LIVE_S = 2.0


def sent_at_service(stand_in, body):
    """Once the service took the message: when the test saw it there."""
    wait_for(lambda: [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
                      if m["body"] == body], timeout=20, interval=0.05, what=f"{body!r} at the service")
    return time.monotonic()


def within_live(check, taken, what):
    wait_for(check, timeout=10, interval=0.05, what=what)
    took = time.monotonic() - taken
    assert took <= LIVE_S, f"{what} took {took:.2f} s"


def statuses(run):
    return run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-status]')]"
                      ".map(e => e.textContent);")


def row_of(run, text):
    return run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".find(r => r.textContent.includes(arguments[0])) || null;", text)


def chips_on(run, text):
    return run.script("const r = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".find(r => r.textContent.includes(arguments[0]));"
                      " return r ? [...r.querySelectorAll('[data-reaction-chip]')].map(c => c.dataset.reactionChip)"
                      " : [];", text)


def test_two_programs_talk_live(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    chat = dm["chat_id"]
    open_chat_row(drew.run, chat)
    wait_screen(drew.run, "screen-chat")
    subscribed(stand_in, drew.account, chat)
    # Avery on her chat list: the row takes Drew's message.
    open_chat_row(avery.run, chat)
    wait_screen(avery.run, "screen-chat")
    avery.run.session.find_element("css selector", "#chat-back").click()
    wait_screen(avery.run, "screen-chat-list")

    first = "Drew here: are we still on for Friday?"
    type_and_send(drew.run, first)
    taken = sent_at_service(stand_in, first)
    within_live(lambda: preview_of(avery.run, chat) and first in preview_of(avery.run, chat), taken,
                "Drew's message in Avery's row")
    settled_screenshot(avery.run, "two-programs-talk-row")

    open_chat_row(avery.run, chat)
    wait_screen(avery.run, "screen-chat")
    wait_for(lambda: first in chat_text(avery.run), timeout=15, what="the first message in the opened chat")
    second = "Drew again: I'll bring the maps"
    type_and_send(drew.run, second)
    taken = sent_at_service(stand_in, second)
    within_live(lambda: second in chat_text(avery.run), taken, "Drew's message in Avery's open chat")

    # Typing in Drew's composer shows in Avery's open chat. A chat's typing frames go at most one
    # per 2.5 s, and the sends just now sent some: Drew goes on typing until one goes.
    composer = drew.run.session.find_element("id", "chat-composer-input")

    def drew_seen_typing():
        composer.send_keys("a")
        return avery.run.session.find_elements("css selector", "[data-app-test='typing-indicator']")
    wait_for(drew_seen_typing, timeout=15, interval=0.3, what="Drew typing, in Avery's chat")
    settled_screenshot(avery.run, "two-programs-talk-typing")
    drew.run.session.find_element("id", "chat-composer-input").clear()

    answer = "Avery: Friday it is"
    type_and_send(avery.run, answer)
    wait_for(lambda: answer in chat_text(drew.run), timeout=10, what="Avery's answer in Drew's open chat")
    wait_for(lambda: row_of(avery.run, answer) and "read" in statuses(avery.run), timeout=15,
             what="Avery's message read")
    settled_screenshot(avery.run, "two-programs-talk-read")

    hold(drew.run, row_of(drew.run, answer))
    wait_for(lambda: drew.run.session.find_elements("css selector", "[data-menu-reaction='1F44D']"),
             what="Drew's message menu")
    drew.run.session.find_element("css selector", "[data-menu-reaction='1F44D']").click()
    wait_for(lambda: "👍" in chips_on(drew.run, answer), timeout=10, what="the chip in Drew's chat")
    wait_for(lambda: "👍" in chips_on(avery.run, answer), timeout=10, what="the chip in Avery's chat")
    settled_screenshot(avery.run, "two-programs-talk-reaction-avery")
    settled_screenshot(drew.run, "two-programs-talk-reaction-drew")
