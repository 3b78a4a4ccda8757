"""A received message built to freeze its chat, in the real program: one
character under a million bytes of combining accents, followed by a long
body. The chat opens and draws the message bounded: a few accents on the
character and the text a piece at a time; the stored message is unchanged."""

import time

from conftest import PROGRAM, chat_message_value, direct_chat_seed, seed_store, stored_values, wait_for
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
PEER = 8
CHAT = f"app-dm:{OWN}-tavikaccountid{PEER}"
ACCENTS = "\u0301" * 500_000  # 1,000,000 bytes
TAIL = "end of the accents " + "word " * 2_000


def test_a_megabyte_of_combining_accents_opens_its_chat_bounded(launch, home, stand_in):
    now = int(time.time())
    body = "Z" + ACCENTS + TAIL
    seed_store(home, direct_chat_seed(OWN, PEER, "Drew Lane", [chat_message_value(1, body, now - 600, False, 4242)],
                                      now))
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    row = f".chat-row[data-chat-id='{CHAT}']"
    wait_for(lambda: run.script("return document.querySelector(arguments[0]) !== null;", row), timeout=20,
             what="the chat's row")
    run.session.find_element("css selector", row).click()
    wait_screen(run, "screen-chat")
    shown = "const t = document.querySelector('[data-message-text]'); return t ? t.textContent : null;"
    wait_for(lambda: (run.script(shown) or "").startswith("Z\u0301\u0301\u0301\u0301end of the accents"),
             timeout=20, what="the message drawn with four accents")
    assert len(run.script(shown)) < 4_100, "one piece of the body"
    run.screenshot("hostile-text-bounded")
    run.session.find_element("css selector", "[data-app-test='message-show-more']").click()
    wait_for(lambda: len(run.script(shown)) > 7_000, what="the next piece")
    assert any(body.encode() in value for value in stored_values(home).values()), "the stored text keeps every accent"
    assert run.close() == 0
