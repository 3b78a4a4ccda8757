"""A busy day in the real program against the stand-in: a peer's messages
pushed live into the open chat at 200 a second (the stand-in's flood,
`tavik_stand_in/flood.py`) while the user types with real key and button
events (XTest). Messages typed at 60 ms a key and sent 150 ms after the
last key reach the service in order with every key and none twice, and a
Send pressed 0 to 20 ms after the last key keeps every character: sent, or
still in the box for the next Send."""

import time

from conftest import control, wait_for
from test_live_chat import settled_screenshot, signed_in_at_dm
from x_keys import Keys

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands
WINDOW = (430, 920)
BUTTON = "[data-app-test='composer-action-button']"


def start_flood(stand_in, dm, prefix, rate, count):
    control(stand_in, "POST", "/realtime/flood", {"account": ACCOUNT, "channel_id": dm["chat_id"],
                                                  "author_id": dm["peer"], "prefix": prefix, "rate": rate,
                                                  "count": count})


def pushed(stand_in, prefix):
    flood = next(f for f in control(stand_in, "GET", "/realtime/flood")["floods"] if f["prefix"] == prefix)
    return flood["pushed"], flood["done"]


def centre(run, selector):
    return run.script("const b = document.querySelector(arguments[0]).getBoundingClientRect();"
                      " return [b.left + b.width / 2, b.top + b.height / 2];", selector)


def sent_bodies(stand_in, dm):
    sent = [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
            if m["account"] == ACCOUNT and m["channel_id"] == dm["chat_id"]]
    return [m["body"] for m in sorted(sent, key=lambda m: int(m["message_id"]))]


def box(run):
    return run.script("return document.getElementById('chat-composer-input').value;")


def into_the_box(run, keys):
    """A click into the composer, and the caret there (the Send button takes the focus from it)."""
    keys.click(*centre(run, "#chat-composer-input"))
    wait_for(lambda: run.script("return document.activeElement && document.activeElement.id;")
             == "chat-composer-input", timeout=10, interval=0.02, what="the composer focused")


def compact(text):
    return "".join(text.split())


def test_typed_messages_go_whole_and_in_order_in_a_flood_and_a_quick_send_keeps_every_character(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = next(d for d in made["dms"] if d["peer"] != "tavikaccountid9002")
    run = signed_in_at_dm(launch, stand_in, made, dm)
    keys = Keys()
    try:
        keys.over(*WINDOW)
        typed = [f"During flood message {word} p0.15 n{i}" for i, word in
                 enumerate(["one", "Two", "three", "Four", "five", "Six"], start=1)]
        start_flood(stand_in, dm, "Busy n", 200, 200 * 30)
        for text in typed:
            into_the_box(run, keys)
            last_key = keys.type(text, every_s=0.06)
            time.sleep(max(0.0, last_key + 0.15 - time.monotonic()))
            keys.click(*centre(run, BUTTON))
        # The last message's keys still on their way go with one more Send.
        wait_for(lambda: (lambda b: time.sleep(0.3) or b == box(run))(box(run)), timeout=20, what="the box to settle")
        if box(run):
            keys.click(*centre(run, BUTTON))
        sent_by = time.monotonic() + 60
        while compact("".join(sent_bodies(stand_in, dm))) != compact("".join(typed)):
            assert time.monotonic() < sent_by, f"sent {sent_bodies(stand_in, dm)!r}, the box holds {box(run)!r}"
            time.sleep(0.2)
        # Every key typed went, in order, none twice. Each message goes whole while the page takes
        # the keys before the click that follows them; under load the web engine can hand the
        # click over first, and the keys it held back start the next message.
        wait_for(lambda: box(run) == "", timeout=10, what="the box empty")
        settled_screenshot(run, "live_flood_typed_in_order")
        wait_for(lambda: pushed(stand_in, "Busy n")[1], timeout=60, what="the flood's end")

        # Send right after the last key: each character is sent or stays in the box; what stayed
        # goes with the next Send.
        for i, gap_ms in enumerate([0, 10, 20, 0, 10, 20]):
            text = f"Quick send {i} at {gap_ms} ms"
            before = len(sent_bodies(stand_in, dm))
            into_the_box(run, keys)
            keys.type(text, every_s=0.06)
            time.sleep(gap_ms / 1000)
            keys.click(*centre(run, BUTTON))
            wait_for(lambda: len(sent_bodies(stand_in, dm)) > before, timeout=20, what=f"{text!r} sent")
            # Keys still on their way when Send was pressed land in the box.
            wait_for(lambda: (lambda b: time.sleep(0.3) or b == box(run))(box(run)), timeout=10,
                     what="the box to settle")
            rest = box(run)
            if rest:
                wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", BUTTON)
                         == "send", what="the send button")
                keys.click(*centre(run, BUTTON))
                wait_for(lambda: len(sent_bodies(stand_in, dm)) > before + 1, timeout=20, what="the rest sent")
            got = sent_bodies(stand_in, dm)[before:]
            assert compact("".join(got)) == compact(text), f"{text!r} went as {got!r} (box held {rest!r})"
        wait_for(lambda: box(run) == "", timeout=10, what="the box empty")
        settled_screenshot(run, "live_flood_quick_sends")
    finally:
        keys.close()
    assert run.close() == 0
