"""Typing and sending a message in the real program: a direct message opened
from the Home feed, text typed into the composer (Enter only adds a line),
the action button pressed. The message shows at once, the composer clears,
and the stand-in holds the message exactly once, by its nonce. A double click
on the action button sends once and starts no voice recording. A burst of
sends cut by a kill reads, after the restart, in the order the service holds
it."""

import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

from conftest import (PROGRAM, chat_message_value, click_settled, control, direct_chat_seed, seed_store, stored_values,
                      wait_for)
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
PEER_NUMBER = 8
PEER = f"tavikaccountid{PEER_NUMBER}"
CHAT = f"app-dm:{OWN}-{PEER}"


def composer_value(run):
    return run.script("return document.getElementById('chat-composer-input').value;")


def rows_reading(run, text):
    return run.script(
        "return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
        ".filter(r => r.textContent.includes(arguments[0])).length;",
        text,
    )


def open_direct_chat(launch, home, stand_in, extra_env=None):
    """The program started on a stored direct chat with Eight, opened from
    the jump icon of its line in the Home feed; answers the running program.
    `extra_env` adds to the program's environment."""
    now = int(time.time())
    hello = chat_message_value(1, "Hello from Eight", now - 600, False, 1001)
    seed_store(home, direct_chat_seed(OWN, PEER_NUMBER, "Eight", [hello], now))
    run = launch(PROGRAM, env={**stand_in.env, **(extra_env or {})})
    wait_screen(run, "screen-home-feed")
    line = "//*[@id='chat-messages-scroll']//*[contains(text(), 'Hello from Eight')]"
    wait_for(lambda: run.session.find_elements("xpath", line), what="the chat's line in the Home feed")
    # The line's jump icon opens its chat.
    run.session.find_element("xpath", line + "/ancestor::*[@data-msg-id][1]//*[@data-jump]").click()
    wait_screen(run, "screen-chat")
    run.wait_element("chat-composer-input")
    return run


def test_a_typed_message_shows_at_once_and_reaches_the_service_once(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in)
    assert run.script("return document.getElementById('chat-composer-input').placeholder;") == "Message #eight"

    button = "[data-app-test='composer-action-button']"
    assert run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "voice"

    box = run.session.find_element("id", "chat-composer-input")
    box.send_keys("Lunch at noon?")
    wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "send",
             what="the send button")
    # Enter is a line break: nothing is sent.
    box.send_keys(Keys.ENTER)
    box.send_keys("I'll book")
    wait_for(lambda: composer_value(run) == "Lunch at noon?\nI'll book", what="the two lines in the composer")
    time.sleep(0.5)
    assert control(stand_in, "GET", "/state/sent-messages")["arrivals"] == []
    run.screenshot("message-send-typed")

    run.session.find_element("css selector", button).click()
    wait_for(lambda: rows_reading(run, "I'll book") == 1, what="the sent message in the list")
    wait_for(lambda: composer_value(run) == "", what="the composer to clear")
    wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "voice",
             what="the voice button back")

    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], what="the sent message")
    assert len(sent) == 1, sent
    message = sent[0]
    assert message["channel_id"] == CHAT
    assert message["body"] == "Lunch at noon?\nI'll book"
    state = control(stand_in, "GET", "/state/sent-messages")
    assert state["sends_by_nonce"] == {message["client_nonce"]: 1}
    # The row now carries the service's id.
    wait_for(
        lambda: run.script(
            "return document.querySelectorAll(`#chat-messages-scroll [data-server-msg-id='${arguments[0]}']`).length;",
            str(message["message_id"]),
        )
        == 1,
        what="the row to carry the server id",
    )
    run.screenshot("message-send-sent")
    assert run.close() == 0


SNOWFLAKE_EPOCH_MS = 1_704_067_200_000


def chat_texts(run):
    """The texts of the open chat's rows, top to bottom."""
    return run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".map(r => r.innerText);")


def started_on_the_chat(launch, stand_in):
    """The program started on its store, the chat opened from the chat list."""
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    row = f'#chat-list-rows .chat-row[data-chat-id="{CHAT}"]'
    wait_for(lambda: run.session.find_elements("css selector", row), timeout=20, what="the chat's row")
    click_settled(run, run.session.find_element("css selector", row))
    wait_screen(run, "screen-chat")
    return run


def test_sent_messages_read_as_todays_in_order_after_a_restart(launch, home, stand_in):
    # The service holds the chat's history: one line from Eight two minutes ago.
    earlier_ms = int(time.time() * 1000) - 120_000
    stand_in.put_state(f"history/{CHAT}", {"rows": [{
        "message_id": ((earlier_ms - SNOWFLAKE_EPOCH_MS) << 22) | 1, "author_id": PEER,
        "body": "Are you coming today?"}]})
    run = open_direct_chat(launch, home, stand_in)
    button = "[data-app-test='composer-action-button']"
    for n, text in enumerate(("Yes, on my way", "Ten minutes out")):
        run.session.find_element("id", "chat-composer-input").send_keys(text)
        wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "send",
                 what="the send button")
        run.session.find_element("css selector", button).click()
        wait_for(lambda: len(control(stand_in, "GET", "/state/sent-messages")["messages"]) == n + 1,
                 what=f"message {n + 1} at the service")
    assert run.close() == 0
    # The local copy of the chat goes back to what it held before the two
    # were sent (as on another device): the restart reads them from the service.
    now = int(time.time())
    hello = chat_message_value(1, "Hello from Eight", now - 600, False, 1001)
    seed_store(home, {f"app.chat.messages.{CHAT}": direct_chat_seed(OWN, PEER_NUMBER, "Eight", [hello], now)[
        f"app.chat.messages.{CHAT}"]})

    # Started again on that store, the chat opened from the chat list.
    run = started_on_the_chat(launch, stand_in)
    order = ["Are you coming today?", "Yes, on my way", "Ten minutes out"]

    def in_order():
        texts = chat_texts(run)
        at = [next((i for i, t in enumerate(texts) if wanted in t), None) for wanted in order]
        return None not in at and at == sorted(at)

    wait_for(in_order, timeout=20, what="the three lines in the order they were written")
    # Each sent line reads its age from today ("9 seconds ago"), not a date.
    for text in chat_texts(run):
        if "Yes, on my way" in text or "Ten minutes out" in text:
            assert "ago" in text and "2026" not in text, text
    run.screenshot("sent-messages-after-restart")
    assert run.close() == 0


def row_status(run, text):
    """The send-state label of the row reading `text`: refused, waiting or none."""
    return run.script(
        "const row = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
        "  .find(r => r.textContent.includes(arguments[0]));"
        "if (!row) return null;"
        "const label = row.querySelector('[data-send-failed], [data-pending]');"
        "return label ? label.textContent : '';",
        text,
    )


def test_a_resend_refused_for_good_shows_not_sent_on_the_open_chat(launch, home, stand_in):
    """The service is busy when the message goes out, so the outbox keeps it;
    its resend is then refused for good: the open chat's row says so, as a
    refusal of the composer's own send does."""
    stand_in.add_fault([
        {"path": "/v1/messages", "method": "POST", "status": 503, "count": 1},
        {"path": "/v1/messages", "method": "POST", "status": 404, "count": 1},
    ])
    run = open_direct_chat(launch, home, stand_in)
    box = run.session.find_element("id", "chat-composer-input")
    box.send_keys("Still there?")
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    wait_for(lambda: rows_reading(run, "Still there?") == 1, what="the message in the list")
    # The next pass of the outbox (the window's focus wakes one at once).
    refused = "not sent \u2014 The server refused this message (HTTP 404)."
    run.script("window.dispatchEvent(new Event('focus'));")
    wait_for(lambda: row_status(run, "Still there?") == refused, timeout=60,
             what="the refusal on the open chat's row")
    assert control(stand_in, "GET", "/state/sent-messages")["messages"] == []
    run.screenshot("message-send-resend-refused")
    assert run.close() == 0


def test_a_double_click_on_send_sends_once_and_records_nothing(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in)
    button = "[data-app-test='composer-action-button']"
    # Whatever a microphone click would bring up: the recording overlay, or the
    # toast of a device without a recorder.
    run.script("""
        window.__voice_seen = [];
        new MutationObserver((records) => {
          for (const r of records) for (const n of r.addedNodes) {
            const text = n.textContent || '';
            if ((n.querySelector && n.querySelector("[data-app-test='voice-note-overlay']"))
                || /voice|microphone|record/i.test(text)) window.__voice_seen.push(text);
          }
        }).observe(document.body, {childList: true, subtree: true});
    """)
    run.session.find_element("id", "chat-composer-input").send_keys("Twice clicked")
    wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "send",
             what="the send button")
    ActionChains(run.session).double_click(run.session.find_element("css selector", button)).perform()
    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], what="the sent message")
    # The row has its server id: the answer came back, well after both clicks were handled.
    wait_for(lambda: run.script("return !!document.querySelector('#chat-messages-scroll [data-server-msg-id]"
                                ":not([data-server-msg-id=\"1001\"])');"), what="the message settled")
    assert [m["body"] for m in sent] == ["Twice clicked"]
    assert rows_reading(run, "Twice clicked") == 1
    assert run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "voice"
    assert not run.session.find_elements("css selector", "[data-app-test='voice-note-overlay']")
    assert run.script("return window.__voice_seen;") == []
    run.screenshot("message-send-double-click")
    assert run.close() == 0


BURST = [f"#{n:02d}" for n in range(12)]


def test_a_burst_cut_by_a_kill_reads_in_the_services_order_after_the_restart(launch, home, stand_in):
    # The service takes 2 s over each send, so that most of the burst still
    # waits in the outbox when the program is killed.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": "/v1/messages", "action": "delay",
                        "delay_ms": 2000})
    run = open_direct_chat(launch, home, stand_in)
    button = "[data-app-test='composer-action-button']"
    box = run.session.find_element("id", "chat-composer-input")
    for text in BURST:
        box.send_keys(text)
        wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "send",
                 what="the send button")
        run.session.find_element("css selector", button).click()
        wait_for(lambda: composer_value(run) == "", what="the composer to clear")
    wait_for(lambda: all(rows_reading(run, text) == 1 for text in BURST), what="the burst shown")
    accepted = lambda: control(stand_in, "GET", "/state/sent-messages")["messages"]
    wait_for(lambda: len(accepted()) >= 2, timeout=30, what="the first two sends accepted")
    # What waits is in the store (written every half second) before the kill.
    wait_for(lambda: BURST[-1].encode() in stored_values(home).get("app.chat.outbox", b""), timeout=10,
             what="the burst's end in the stored outbox")
    run.process.kill()
    run.process.wait(timeout=10)
    run.stop()
    before_kill = len(accepted())
    assert before_kill < len(BURST), "the burst had gone out before the kill"

    control(stand_in, "DELETE", "/faults")
    run = started_on_the_chat(launch, stand_in)
    wait_for(lambda: len(accepted()) == len(BURST), timeout=60, what="the rest of the burst sent from the outbox")
    # Each held once (the one in flight at the kill may have come twice, under its one nonce).
    served = [m["body"] for m in sorted(accepted(), key=lambda m: int(m["message_id"]))]
    assert served == BURST, served

    def order_shown():
        texts = chat_texts(run)
        at = {text: next((i for i, t in enumerate(texts) if text in t), None) for text in BURST}
        return None not in at.values() and sorted(BURST, key=lambda text: at[text]) == BURST

    wait_for(order_shown, timeout=30, what="the burst in the service's order in the open chat")
    run.screenshot("burst-after-kill-in-service-order")
    assert run.close() == 0
