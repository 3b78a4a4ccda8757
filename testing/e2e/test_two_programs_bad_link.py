"""Two programs on one stand-in, Avery's link to the chat API through a relay of the test's own
(loopback only) that delays what her program sends by 400 ms ± 300 ms, holds one segment in four
for 0.2 to 1.5 s more, and can cut every connection and refuse new ones. Fifteen quick sends of
Avery's reach the service, Drew's open chat and her own in the order she typed them, and stay so
after Drew signs in again; a message she forwards to her notes chat shows there at once and after
reopening; after an outage whose first two history answers fail, an edit and a delete made at
the service meanwhile show in her open chat within 10 s of the link coming back (the stand-in's
own Ready frame starts the refresh), and a message she sent while cut off goes within 2 s of the
realtime channel's reconnect."""

import queue
import random
import re
import socket
import threading
import time

from conftest import control, wait_for
from test_first_screens import wait_screen
from test_forwards_arrive import send_forward_to
from test_forward_sheet import open_forward_sheet
from test_live_chat import chat_text, settled_screenshot
from test_notes_stay import sign_in_again
from test_own_notes_send import type_and_send
from test_sign_out_media import sign_out
from test_two_programs_call import AVERY, DREW, open_chat_row, subscribed, two_programs

QUICK_SENDS = 15
ORDER_TEXT = "Order check {:02d}"
ORDER_RE = re.compile(r"Order check (\d\d)")
DELETED = "This message has been deleted"


class DelayingRelay:
    """A TCP relay on loopback in front of one port. Bytes from the client are released after
    `delay_ms` ± `jitter_ms`, one chunk in `hold_every` later still by `hold_ms`; within one
    connection they keep their order (as TCP does), across connections they do not. The answers
    pass at once, or at `answer_rate` bytes a second across all connections (`throttle`), and
    `stall` holds every answer byte until `flow`; `answer_bytes` counts those the client was given.
    `cut` closes every connection and refuses new ones until `mend`."""

    def __init__(self, port, seed=163):
        self.port = port
        self.random = random.Random(seed)
        self.lock = threading.Lock()
        self.sockets = set()
        self.refusing = False
        self.delay_ms, self.jitter_ms, self.hold_every, self.hold_ms = 0, 0, 0, (0, 0)
        self.answer_rate, self.answer_bytes, self.next_answer_at = 0, 0, 0.0
        self.flowing = threading.Event()
        self.flowing.set()
        self.listener = socket.create_server(("127.0.0.1", 0))
        self.address = f"127.0.0.1:{self.listener.getsockname()[1]}"
        threading.Thread(target=self.accept, daemon=True).start()

    def slow(self, delay_ms=400, jitter_ms=300, hold_every=4, hold_ms=(200, 1500)):
        with self.lock:
            self.delay_ms, self.jitter_ms, self.hold_every, self.hold_ms = delay_ms, jitter_ms, hold_every, hold_ms

    def calm(self):
        self.slow(0, 0, 0, (0, 0))

    def throttle(self, bytes_per_second):
        with self.lock:
            self.answer_rate = bytes_per_second

    def stall(self):
        self.flowing.clear()

    def flow(self):
        self.flowing.set()

    def pace_answer(self, size):
        """Waits for the answers' link: held while stalled, then `size` bytes at the rate."""
        self.flowing.wait()
        with self.lock:
            if not self.answer_rate:
                return
            at = max(self.next_answer_at, time.monotonic())
            self.next_answer_at = at + size / self.answer_rate
        time.sleep(max(0.0, at - time.monotonic()))

    def cut(self):
        with self.lock:
            self.refusing = True
            cut, self.sockets = self.sockets, set()
        for s in cut:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
            s.close()

    def mend(self):
        with self.lock:
            self.refusing = False

    def close(self):
        self.listener.close()
        self.cut()

    def accept(self):
        while True:
            try:
                client, _ = self.listener.accept()
            except OSError:
                return
            with self.lock:
                refusing = self.refusing
            if refusing:
                client.close()
                continue
            try:
                server = socket.create_connection(("127.0.0.1", self.port))
            except OSError:
                client.close()
                continue
            with self.lock:
                self.sockets |= {client, server}
            for source, sink, slow in ((client, server, True), (server, client, False)):
                chunks = queue.Queue()
                threading.Thread(target=self.read, args=(source, chunks, slow), daemon=True).start()
                threading.Thread(target=self.write, args=(sink, chunks, not slow), daemon=True).start()

    def release_at(self, last):
        with self.lock:
            wait = self.delay_ms + self.random.uniform(-self.jitter_ms, self.jitter_ms)
            if self.hold_every and self.random.randrange(self.hold_every) == 0:
                wait += self.random.uniform(*self.hold_ms)
        return max(last, time.monotonic() + max(wait, 0) / 1000)

    def read(self, source, chunks, slow):
        last = 0.0
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b""
            if not data:
                chunks.put(None)
                return
            last = self.release_at(last) if slow else time.monotonic()
            chunks.put((last, data))

    def write(self, sink, chunks, answers=False):
        while True:
            item = chunks.get()
            if item is None:
                try:
                    sink.shutdown(socket.SHUT_WR)
                except OSError:
                    pass
                return
            at, data = item
            time.sleep(max(0.0, at - time.monotonic()))
            if answers:
                self.pace_answer(len(data))
            try:
                sink.sendall(data)
            except OSError:
                return
            if answers:
                with self.lock:
                    self.answer_bytes += len(data)


def numbers_in_rows(run):
    """The quick sends' numbers as the open chat's rows show them, top to bottom."""
    texts = run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
                       ".map(r => r.textContent);")
    return [int(m.group(1)) for text in texts for m in [ORDER_RE.search(text)] if m]


def delivered_numbers(run):
    texts = run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-server-msg-id]')]"
                       ".map(r => r.textContent);")
    return [int(m.group(1)) for text in texts for m in [ORDER_RE.search(text)] if m]


def sent_messages(stand_in, account, channel):
    return [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
            if m["account"] == account and m["channel_id"] == channel]


def service_order(stand_in, chat):
    """The quick sends' numbers in the service's order (its message ids)."""
    sent = sorted(sent_messages(stand_in, AVERY, chat), key=lambda m: int(m["message_id"]))
    return [int(m.group(1)) for s in sent for m in [ORDER_RE.fullmatch(s["body"])] if m]


def realtime_open(stand_in, account):
    return any(s["open"] and s["access_token"] == account for s in control(stand_in, "GET", "/realtime")["sessions"])


def relayed(stand_in, tmp_path, launch, home):
    relay = DelayingRelay(int(stand_in.info["chat_api"].rsplit(":", 1)[1]))
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path,
                                     configs={AVERY: {"services": {"chat_api_host": relay.address}}})
    for side in (avery, drew):
        open_chat_row(side.run, dm["chat_id"])
        wait_screen(side.run, "screen-chat")
        subscribed(stand_in, side.account, dm["chat_id"])
    return relay, avery, drew, dm["chat_id"]


def test_quick_sends_over_a_slow_link_keep_their_order_on_both_sides(launch, stand_in, home, tmp_path):
    relay, avery, drew, chat = relayed(stand_in, tmp_path, launch, home)
    try:
        relay.slow()
        started = time.monotonic()
        for n in range(1, QUICK_SENDS + 1):
            type_and_send(avery.run, ORDER_TEXT.format(n))
        typed_in = time.monotonic() - started
        wanted = list(range(1, QUICK_SENDS + 1))
        wait_for(lambda: len(service_order(stand_in, chat)) == QUICK_SENDS, timeout=120, interval=0.5,
                 what="the fifteen at the service")
        assert service_order(stand_in, chat) == wanted, (service_order(stand_in, chat), typed_in)
        wait_for(lambda: numbers_in_rows(drew.run) == wanted, timeout=30, what="the fifteen in order, Drew's side")
        wait_for(lambda: delivered_numbers(avery.run) == wanted, timeout=30,
                 what="the fifteen sent and in order, Avery's side")
        settled_screenshot(avery.run, "bad-link-order-avery")
        settled_screenshot(drew.run, "bad-link-order-drew")

        # Drew signs in again: the chat comes from the service alone.
        sign_out(drew.run)
        sign_in_again(drew.run, stand_in, account=DREW, email="drew@tavik.test")
        open_chat_row(drew.run, chat)
        wait_screen(drew.run, "screen-chat")
        wait_for(lambda: numbers_in_rows(drew.run) == wanted, timeout=30,
                 what="the fifteen in order after Drew's new sign-in")
        settled_screenshot(drew.run, "bad-link-order-drew-signed-in-again")
    finally:
        relay.close()


def notes_show(run, text, shot):
    """Back to the chat list, into the notes chat, which shows `text` (kept as `shot`)."""
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    run.session.find_element("css selector", ".chat-row[data-chat-id='self']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: text in chat_text(run), timeout=10, what=f"the forward in the notes chat ({shot})")
    settled_screenshot(run, shot)


def test_a_forward_to_the_notes_and_an_outage_over_a_slow_link(launch, stand_in, home, tmp_path):
    relay, avery, drew, chat = relayed(stand_in, tmp_path, launch, home)
    run = avery.run
    try:
        relay.slow()
        # A forward to the notes chat, the one target here that is no chat of the list.
        message = wait_for(lambda: run.session.find_elements(
            "xpath", "//*[@data-server-msg-id][.//*[contains(text(), 'Hello from')]]"), timeout=30,
            what="a text message")[0]
        text = message.find_element("xpath", ".//*[contains(text(), 'Hello from')]").text
        open_forward_sheet(run, message)
        send_forward_to(run, "self")
        notes_show(run, text, "bad-link-forward-in-notes")
        wait_for(lambda: [m for m in sent_messages(stand_in, AVERY, f"app-dm:{AVERY}-{AVERY}")
                          if m["body"].startswith(text)], timeout=60, what="the forward at the service")
        notes_show(run, text, "bad-link-forward-in-notes-reopened")

        # Two messages of Drew's that the service changes while Avery is cut off.
        run.session.find_element("css selector", "#chat-back").click()
        open_chat_row(run, chat)
        wait_screen(run, "screen-chat")
        for body in ("Drew: this one gets edited", "Drew: this one gets deleted"):
            type_and_send(drew.run, body)
        wait_for(lambda: "this one gets deleted" in chat_text(run), timeout=30, what="Drew's two in Avery's chat")
        ids = {m["body"]: m["message_id"] for m in sent_messages(stand_in, DREW, chat)}
        relay.calm()
        relay.cut()
        wait_for(lambda: not realtime_open(stand_in, AVERY), timeout=10, what="Avery's session ended")
        control(stand_in, "PATCH", f"/state/history/{chat}/rows/{ids['Drew: this one gets edited']}",
                {"body": "Drew: edited while you were away", "edited_at": "2026-12-25T12:00:00Z"})
        control(stand_in, "PATCH", f"/state/history/{chat}/rows/{ids['Drew: this one gets deleted']}",
                {"deleted_at": "2026-12-25T12:00:00Z"})
        offline = "Avery: written while cut off"
        type_and_send(run, offline)
        for _ in range(2):
            stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/messages", "status": 503,
                                "count": 1})
        settled_screenshot(run, "bad-link-outage")

        relay.mend()
        back = time.monotonic()
        reopened = wait_for(lambda: realtime_open(stand_in, AVERY) and time.monotonic(), timeout=30, interval=0.05,
                            what="Avery's realtime session again")
        wait_for(lambda: [m for m in sent_messages(stand_in, AVERY, chat) if m["body"] == offline], timeout=10,
                 interval=0.05, what="the message written while cut off")
        assert time.monotonic() - reopened <= 2.5, "the outbox waited after the reconnect"
        wait_for(lambda: "edited while you were away" in chat_text(run) and DELETED in chat_text(run)
                 and "this one gets deleted" not in chat_text(run), timeout=15, interval=0.1,
                 what="the edit and the delete in the open chat")
        took = time.monotonic() - back
        assert took <= 10, f"the open chat caught up {took:.1f} s after the link came back"
        settled_screenshot(run, "bad-link-caught-up")
    finally:
        relay.close()
