"""Messages the service keeps failing do not hold their chat. In a direct chat four messages go
out: the first is answered 503 three times and then accepted, the second and the fourth 500 every
time they are tried, the third is fine. The first goes by itself after its back-off while the
later ones wait behind it; the second, after its five tries, is held: its row says "not sent" with
the service's failure, and the third goes. The held rows keep the time they were written, the
accepted ones take the service's, so the two held ones read above the first and the third. Sent again with Retry once the service takes it, the
second goes after the third and takes the service's place; the fourth, held too, is removed, and
nothing of it is ever sent."""

from conftest import control, wait_for
from test_live_chat import settled_screenshot
from test_message_send import CHAT, open_direct_chat, row_status, rows_reading
from test_own_notes_send import type_and_send

FIRST, DOOMED, THIRD, LAST = "Blip then through", "Doomed five times", "After the two", "Doomed for good"
REFUSED = "not sent \u2014 Server error (HTTP 500)"


def sent_bodies(stand_in):
    return [m["body"] for m in control(stand_in, "GET", "/state/sent-messages")["messages"] if m["channel_id"] == CHAT]


def row_texts(run):
    return run.script("const names = arguments[0];"
                      "return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".map(r => names.find(n => r.textContent.includes(n))).filter(n => n);",
                      [FIRST, DOOMED, THIRD, LAST])


def click_on_row(run, text, selector):
    row = run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                     ".find(r => r.textContent.includes(arguments[0]));", text)
    row.find_element("css selector", selector).click()


def test_failing_messages_are_held_retried_and_removed_while_their_chat_goes_on(launch, home, stand_in):
    tries = {"path": "/v1/messages", "method": "POST", "status": 500}
    stand_in.add_fault([
        {**tries, "status": 503, "body_contains": FIRST, "count": 3},
        {**tries, "body_contains": DOOMED, "count": 5},
        {**tries, "body_contains": LAST},
    ])
    run = open_direct_chat(launch, home, stand_in)
    for text in (FIRST, DOOMED, THIRD, LAST):
        type_and_send(run, text)
    wait_for(lambda: row_status(run, FIRST) == "\U0001F550 waiting \u2014 Server error (HTTP 503)", timeout=30,
             interval=0.1, what="the first message waiting after the service's failure")
    wait_for(lambda: sent_bodies(stand_in) == [FIRST], timeout=60, interval=0.2,
             what="the first message after its back-off")
    assert THIRD not in sent_bodies(stand_in), "the third waits behind the second's tries"

    wait_for(lambda: row_status(run, DOOMED) == REFUSED, timeout=90, interval=0.2, what="the second held")
    wait_for(lambda: sent_bodies(stand_in) == [FIRST, THIRD], timeout=30, interval=0.2, what="the third message")
    wait_for(lambda: row_status(run, LAST) == REFUSED, timeout=90, interval=0.2, what="the fourth held")
    # A held row stays at the time it was written; an accepted one takes the service's time. The
    # first went after its back-off, so after the two held ones, and the third after the second's tries.
    assert row_texts(run) == [DOOMED, LAST, FIRST, THIRD]
    settled_screenshot(run, "failing-send-held")

    click_on_row(run, DOOMED, "[data-send-retry]")
    wait_for(lambda: sent_bodies(stand_in) == [FIRST, THIRD, DOOMED], timeout=30, interval=0.2,
             what="the second sent again")
    # Accepted, it takes the service's place: after the third, as the other side has it.
    wait_for(lambda: row_status(run, DOOMED) is not None and row_texts(run).index(DOOMED) > row_texts(run).index(THIRD),
             timeout=30, what="the second in the service's place")
    wait_for(lambda: row_status(run, DOOMED) == "", timeout=30, what="the second's row settled")
    assert run.script("const r = [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                      ".find(r => r.textContent.includes(arguments[0]));"
                      " return r.querySelector('[data-status]').textContent;", DOOMED) == "delivered"

    click_on_row(run, LAST, "[data-send-remove]")
    wait_for(lambda: rows_reading(run, LAST) == 0, what="the fourth removed")
    run.script("window.dispatchEvent(new Event('focus'));")  # an outbox pass at once: nothing left of it
    settled_screenshot(run, "failing-send-retried-and-removed")
    assert [f["body_contains"] for f in control(stand_in, "GET", "/faults")["faults"]] == [LAST]
    assert sent_bodies(stand_in) == [FIRST, THIRD, DOOMED]
    assert run.close() == 0
