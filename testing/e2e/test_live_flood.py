"""A busy day in the real program against the stand-in: a peer's messages
pushed live into the open chat at 150 and 200 a second (the stand-in's
flood, `tavik_stand_in/flood.py`) while the user reads and types with real
key and button events (XTest). A chat of two rows follows the flood to its
end and shows a message that comes 10 s later; a reader who scrolled up
stays on their rows while it grows. Messages typed at 60 ms a key and sent
150 ms after the last key each arrive whole and in order at the service,
and show whole in the user's own chat, and a Send pressed 0 to 20 ms after the last key
keeps every character: sent, or still in the box for the next Send."""

import re
import time
import urllib.error

from conftest import control, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS
from test_live_chat import settled_screenshot, signed_in_at_dm
from x_keys import Keys

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands
WINDOW = (430, 920)
BUTTON = "[data-app-test='composer-action-button']"
# The newest message on screen at most this long after the stand-in pushed it.
FOLLOW_S = 1.0
# How long a Send may take to reach the stand-in. Right after a flood on busy cores the stand-in can be
# too slow to answer within the program's request time-out; the message then waits in the outbox for its
# next try, seconds later.
SENT_S = 60
# Long enough to wrap: a row of two lines, so each batch of rows is taller than the pin's 80 px.
PREFIX = "A busy afternoon in the garden club and everyone is writing at once n"


def start_flood(stand_in, dm, prefix, rate, count):
    control(stand_in, "POST", "/realtime/flood", {"account": ACCOUNT, "channel_id": dm["chat_id"],
                                                  "author_id": dm["peer"], "prefix": prefix, "rate": rate,
                                                  "count": count})


def read(stand_in, path):
    """A GET of the stand-in's control API, asked again when it timed out: while it pushes a flood on
    busy cores, an answer can take longer than one request waits."""
    for attempt in range(3):
        try:
            return control(stand_in, "GET", path)
        except (TimeoutError, urllib.error.URLError):
            if attempt == 2:
                raise
    return None


def pushed(stand_in, prefix):
    flood = next(f for f in read(stand_in, "/realtime/flood")["floods"] if f["prefix"] == prefix)
    return flood["pushed"], flood["done"]


def numbers_on_screen(run, prefix):
    """The numbers of the flood's rows the reader sees (inside the list's visible box)."""
    return run.script(
        "const el = document.getElementById('chat-messages-scroll'); if (!el) return [];"
        " const box = el.getBoundingClientRect(); const re = new RegExp(arguments[0] + '(\\\\d+)');"
        " return [...el.querySelectorAll('[data-msg-id]')].filter(r => {"
        "   const b = r.getBoundingClientRect(); return b.bottom > box.top && b.top < box.bottom; })"
        "  .map(r => re.exec(r.textContent)).filter(m => m).map(m => Number(m[1]));", re.escape(prefix))


def list_state(run, prefix):
    """What the list holds, for a failure's message."""
    return run.script(
        "const el = document.getElementById('chat-messages-scroll'); const re = new RegExp(arguments[0] + '(\\\\d+)');"
        " const rows = [...el.querySelectorAll('[data-msg-id]')].map(r => re.exec(r.textContent)).filter(m => m);"
        " return {rows: rows.length, first: rows.length ? rows[0][1] : null, last: rows.length ? rows[rows.length - 1][1] : null,"
        " below: Math.round(el.scrollHeight - el.scrollTop - el.clientHeight),"
        " pinned: el.getAttribute('data-user-pinned'), place: el.getAttribute('data-reader-place'),"
        " bottom_line: !!document.getElementById('chat-scroll-bottom-sentinel')};",
        re.escape(prefix))


def first_row_in_view(run):
    """The first row the reader sees and its top in the view."""
    return run.script(
        "const el = document.getElementById('chat-messages-scroll'); const top = el.getBoundingClientRect().top;"
        " const r = [...el.querySelectorAll('[data-msg-id]')].find(r => r.getBoundingClientRect().bottom > top);"
        " return r ? [r.getAttribute('data-msg-id'), Math.round(r.getBoundingClientRect().top)] : null;")


def centre(run, selector):
    return run.script("const b = document.querySelector(arguments[0]).getBoundingClientRect();"
                      " return [b.left + b.width / 2, b.top + b.height / 2];", selector)


def follows_within(run, stand_in, prefix, samples_at_least=5):
    """Samples while the flood runs: each time, the newest number on screen is at least the one the
    stand-in had pushed FOLLOW_S earlier; on busy cores a sample takes long, so after the flood's end
    it samples on until it has taken `samples_at_least`. Returns the samples taken while it ran."""
    history = []  # (when, pushed then)
    samples = 0
    running = 0  # samples taken before the flood's end
    while True:
        count, done = pushed(stand_in, prefix)
        now = time.monotonic()
        history.append((now, count))
        seen = numbers_on_screen(run, prefix)
        due = max((c for t, c in history if t <= now - FOLLOW_S), default=0)
        assert due == 0 or (seen and max(seen) >= due), \
            f"{prefix}: {due} pushed {FOLLOW_S} s ago, newest on screen {max(seen) if seen else None}" \
            f" ({list_state(run, prefix)})"
        samples += 1
        running += not done
        if done and samples >= samples_at_least:
            return running
        time.sleep(0.1)


def push_one(stand_in, dm, body):
    ms = int(time.time() * 1000)
    control(stand_in, "POST", "/realtime/push-message", {"account": ACCOUNT, "message": {
        "channel_id": dm["chat_id"], "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | 77,
        "author_id": dm["peer"], "author_slug": "peer", "body": body}})
    return time.monotonic()


def test_a_chat_of_two_rows_follows_a_flood_and_a_reader_who_scrolled_up_stays_put(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = next(d for d in made["dms"] if d["peer"] != "tavikaccountid9002")  # two rows
    run = signed_in_at_dm(launch, stand_in, made, dm)
    wait_for(lambda: run.script("return document.querySelectorAll('#chat-messages-scroll [data-msg-id]').length;")
             == 2, timeout=20, what="the chat's two rows")

    keys = Keys()
    try:
        keys.over(*WINDOW)
        # The reader moves the pointer over the rows and types a line while the flood comes.
        keys.click(*centre(run, "#chat-composer-input"))
        start_flood(stand_in, dm, PREFIX, 150, 1200)
        x, y = centre(run, "#chat-messages-scroll")
        for step in range(20):
            keys.point(x - 100 + step * 10, y - 200 + step * 20)
            time.sleep(0.05)
        keys.type("reading along", every_s=0.06)
        assert follows_within(run, stand_in, PREFIX) >= 1
    finally:
        keys.close()
    settled_screenshot(run, "live_flood_followed")
    # Quiet for 10 s, then one more message: it shows within a second.
    shown_by = time.monotonic() + FOLLOW_S * 2
    while 1200 not in numbers_on_screen(run, PREFIX):
        assert time.monotonic() < shown_by, f"the flood's last is not on screen: {list_state(run, PREFIX)}"
        time.sleep(0.05)
    quiet_until = time.monotonic() + 10
    while time.monotonic() < quiet_until:
        assert 1200 in numbers_on_screen(run, PREFIX), "the list left the newest while nothing came"
        time.sleep(0.25)
    late = "A word after the quiet"
    pushed_at = push_one(stand_in, dm, late)
    wait_for(lambda: late in run.script("return document.getElementById('chat-messages-scroll').textContent;"),
             timeout=FOLLOW_S * 5, interval=0.05, what="the late message")
    assert time.monotonic() - pushed_at <= FOLLOW_S * 1.5
    settled_screenshot(run, "live_flood_late_message")

    # A reader who scrolls up stays on their rows while the chat grows.
    keys = Keys()
    try:
        keys.over(*WINDOW)
        x, y = centre(run, "#chat-messages-scroll")
        keys.point(x, y)
        keys.steps(6, up=True, every_s=0.05)
        wait_for(lambda: run.script("const el = document.getElementById('chat-messages-scroll');"
                                    " return el.scrollHeight - el.scrollTop - el.clientHeight > 200;"),
                 timeout=10, what="the reader scrolled up")
        wait_for(lambda: (lambda a: time.sleep(0.3) or a == first_row_in_view(run))(first_row_in_view(run)),
                 timeout=10, what="the scroll to settle")
        held = first_row_in_view(run)
        start_flood(stand_in, dm, "Second flood n", 150, 300)
        while not pushed(stand_in, "Second flood n")[1]:
            now = first_row_in_view(run)
            assert now[0] == held[0] and abs(now[1] - held[1]) <= 2, \
                f"the reader's row moved: {held} -> {now} ({list_state(run, PREFIX)})"
            time.sleep(0.1)
        assert not numbers_on_screen(run, "Second flood n"), "the reader was taken to the newest rows"
        settled_screenshot(run, "live_flood_reader_stays")
    finally:
        keys.close()
    assert run.close() == 0


def sent_bodies(stand_in, dm):
    sent = [m for m in read(stand_in, "/state/sent-messages")["messages"]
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


# Notes the text of every row of the open chat that holds `arguments[0]`, by row, in the order the rows
# first showed it: the flood moves the user's own rows out of the list long before it ends.
RECORD_ROWS = (
    "const seen = window.__ownRows = []; const byId = new Map(); const mark = arguments[0];"
    " const note = r => { const text = r.textContent; if (!text.includes(mark)) return;"
    "   const id = r.getAttribute('data-msg-id');"
    "   if (!byId.has(id)) { byId.set(id, seen.length); seen.push(text); } else seen[byId.get(id)] = text; };"
    " window.__ownRowsWatch = new MutationObserver(changes => { for (const c of changes) {"
    "   const at = c.target.nodeType === 1 ? c.target : c.target.parentElement;"
    "   const row = at && at.closest('[data-msg-id]'); if (row) note(row);"
    "   for (const n of c.addedNodes) if (n.nodeType === 1) {"
    "     if (n.matches('[data-msg-id]')) note(n); n.querySelectorAll('[data-msg-id]').forEach(note); } } });"
    " window.__ownRowsWatch.observe(document.getElementById('chat-messages-scroll'),"
    "   {childList: true, subtree: true, characterData: true});")


def own_rows(run):
    return run.script("window.__ownRowsWatch.disconnect(); return window.__ownRows;")


def each_whole(typed, rows):
    """Each row holds one typed message whole. Which rows show, and when, is the screen's: at 200
    messages a second the newest fifty rows change faster than a busy machine draws, so an own row can
    go by between two frames and show first later, when the service's answer redraws it. The order is
    the service's, checked there."""
    for row in rows:
        which = [i for i, text in enumerate(typed) if text in row]
        assert len(which) == 1, f"a row holds {row!r}, not one whole message"
    return True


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
        run.script(RECORD_ROWS, "flood message")
        for text in typed:
            into_the_box(run, keys)
            last_key = keys.type(text, every_s=0.06)
            time.sleep(max(0.0, last_key + 0.15 - time.monotonic()))
            keys.click(*centre(run, BUTTON))
        # The last message's keys still on their way go with one more Send.
        wait_for(lambda: (lambda b: time.sleep(0.3) or b == box(run))(box(run)), timeout=20, what="the box to settle")
        if box(run):
            keys.click(*centre(run, BUTTON))
        sent_by = time.monotonic() + SENT_S
        while compact("".join(sent_bodies(stand_in, dm))) != compact("".join(typed)):
            assert time.monotonic() < sent_by, f"sent {sent_bodies(stand_in, dm)!r}, the box holds {box(run)!r}"
            time.sleep(0.2)
        # Every key typed went, in order, none twice; and each message whole: the click on Send
        # reaches the page only after the keys typed before it, however far behind the page is.
        sent = sent_bodies(stand_in, dm)
        assert sent == typed, f"{sum(t in sent for t in typed)} of {len(typed)} whole: {sent!r}"
        rows = own_rows(run)
        assert rows and each_whole(typed, rows), f"the user's own chat showed {rows!r} ({list_state(run, 'Busy n')})"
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
            wait_for(lambda: len(sent_bodies(stand_in, dm)) > before, timeout=SENT_S, what=f"{text!r} sent")
            # Keys still on their way when Send was pressed land in the box.
            wait_for(lambda: (lambda b: time.sleep(0.3) or b == box(run))(box(run)), timeout=10,
                     what="the box to settle")
            rest = box(run)
            if rest:
                wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", BUTTON)
                         == "send", what="the send button")
                keys.click(*centre(run, BUTTON))
                wait_for(lambda: len(sent_bodies(stand_in, dm)) > before + 1, timeout=SENT_S, what="the rest sent")
            got = sent_bodies(stand_in, dm)[before:]
            assert compact("".join(got)) == compact(text), f"{text!r} went as {got!r} (box held {rest!r})"
        wait_for(lambda: box(run) == "", timeout=10, what="the box empty")
        settled_screenshot(run, "live_flood_quick_sends")
    finally:
        keys.close()
    assert run.close() == 0
