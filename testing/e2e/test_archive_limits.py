"""Archives at their limits in the real program against the stand-in: an
account listing 20,000 cloud archives reaches Home with the window answering
while the list is merged, and its WhatsApp archive list draws a few pages of
rows, End (a real key press) brings the last archive's row on screen, and
Back from an archive finds the list where it was; a saved copy truncated, zeroed, deleted,
replaced by a link outside the data folder is said to be damaged and offers
Delete, and a damaged copy of a cloud archive is loaded again from the cloud;
a cloud fetch answered 503, cut mid-answer or refused its connection is said
with Try again and loads once the service answers, and one answered 404 (the
archive deleted on another device) says so under the chat's name and removes
its row; an imported archive whose row has shown survives the program killed
at once. A 24 MB cloud archive opens through a link of 1 MB/s that stalls for
20 s mid-way, the second fetch continuing the first, about one archive's
bytes on the link in all."""

import json
import os
import signal
import struct
import time
from pathlib import Path

import pytest

from conftest import PROGRAM, click_settled, control, proto_record, seed_store, stored_values, wait_for
from test_archive_import import import_whatsapp_transcript, launch_with_chooser, row_titles
from test_chat_list import OWN, open_chats, seeded
from test_chat_list_actions import by_css
from test_first_screens import click_tab, shown_screen, wait_screen
from test_two_programs_bad_link import DelayingRelay
from x_wheel import Wheel

LIST_KEY = "app.chat.archives.whatsapp"
INDEX_KEY = "app.chat.archives_cloud_index.whatsapp"
DAMAGED = "This chat's saved copy is damaged."
FETCH_FAILED = "Couldn't load this chat from the cloud."
ROWS = "return document.querySelectorAll('[data-archive-row]').length;"


def cloud_list(count):
    """GET /v1/archives's answer for `count` WhatsApp archives (about 165 bytes each)."""
    return json.dumps({"archives": [
        {"id": f"cloud-{n:05d}", "source": "whatsapp", "display_name": f"Archived chat number {n:05d}",
         "participant_count": 2, "message_count": 10 + n % 90, "byte_size": 4096 + n,
         "created_at_ms": 1709650000000 + n * 60000} for n in range(count)]})


def screen_within(run, screen_id, timeout):
    wait_for(lambda: shown_screen(run) == screen_id, timeout=timeout, what=f"the screen {screen_id}")


def has_row(run, archive_id):
    return run.script("return !!document.querySelector(arguments[0]);", f"[data-archive-row='{archive_id}']")


def open_whatsapp_archives(run, made):
    open_chats(run, made)
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-archive-whatsapp")
    run.session.find_element("id", "chat-list-archive-whatsapp").click()


def test_twenty_thousand_cloud_archives_leave_home_and_the_window_answering(launch, home, stand_in):
    made = seeded(stand_in, home)
    listed = cloud_list(20_000)
    assert len(listed) > 3_000_000
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/archives", "body": listed,
                        "content_type": "application/json"})
    started = time.monotonic()
    run = launch(PROGRAM, env=stand_in.env)
    screen_within(run, "screen-home-feed", 60)
    print(f"Home shown {time.monotonic() - started:.2f} s after the launch")
    wait_for(lambda: stand_in.requests("chat_api", "/v1/archives"), timeout=30, what="the list asked for")
    # While the answer is read and merged the window takes taps: the tabs
    # turn there and back.
    for tab, screen in ((1, "screen-chat-list"), (0, "screen-home-feed"), (1, "screen-chat-list")):
        click_tab(run, tab)
        screen_within(run, screen, 10)
    wait_for(lambda: len(stored_values(home).get(INDEX_KEY, b"")) > 1_000_000, timeout=60,
             what="the 20,000 archives in the stored index")
    run.screenshot("archive-limits-home-with-20000")

    open_whatsapp_archives(run, made)
    screen_within(run, "screen-archive-list", 20)
    wait_for(lambda: run.script(ROWS) == 50, what="the first page of rows")
    assert "Archived chat number 00000" in run.text("screen-archive-list")
    run.screenshot("archive-limits-list-window")
    # End, as the X server sends it to the window: the list takes the keyboard as it opens.
    wait_for(lambda: run.script("return document.activeElement && document.activeElement.id;") ==
             "archive-list-scroll", what="the list focused")
    pointer = Wheel()
    keys = Keys()
    try:
        pointer.over(430, 920)
        pointer.point(215, 500)  # keys go to the window under the pointer
        keys.press(XK_END)
    finally:
        keys.close()
        pointer.close()
    wait_for(lambda: row_on_screen(run, "cloud-19999"), timeout=20, what="the last archive's row on screen")
    assert run.script(ROWS) <= 150, "a few pages drawn, not the 20,000"
    run.screenshot("archive-limits-list-end")
    click_settled(run, by_css(run, "[data-archive-row='cloud-19998']"))
    wait_screen(run, "screen-archive-chat")  # the row still opens its archive
    run.session.find_element("id", "archive-chat-back").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_on_screen(run, "cloud-19999"), what="the list back where the reader left it")
    assert run.close() == 0


XK_END = 0xFF57


class Keys:
    """Key presses as the X server sends them to the focused window (XTest)."""

    def __init__(self):
        import ctypes
        self.ctypes = ctypes
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(None)
        assert self.display, "no X display"

    def press(self, keysym):
        code = self.x11.XKeysymToKeycode(self.display, keysym)
        assert code, f"no key code for {keysym:#x}"
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.display, code, 0, 0)
        self.x11.XSync(self.display, 0)

    def close(self):
        self.x11.XCloseDisplay(self.display)


def row_on_screen(run, archive_id):
    """Whether the row is drawn and inside the list's visible part."""
    return run.script(
        "const row = document.querySelector(arguments[0]);"
        "const list = document.getElementById('archive-list-scroll');"
        "if (!row || !list) return false;"
        "const r = row.getBoundingClientRect(), l = list.getBoundingClientRect();"
        "return r.top >= l.top - 1 && r.bottom <= l.bottom + 1;", f"[data-archive-row='{archive_id}']")


def fnv1a(data):
    value = 14695981039346656037
    for byte in data:
        value = ((value ^ byte) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return value


def body_of(count):
    messages = [proto_record({1: n, 2: 1709647620 + 60 * n, 4: "Ann" if n % 2 else "Bob", 5: f"line {n}"})
                for n in range(1, count + 1)]
    return proto_record({6: messages})


def stamped_entry(archive_id, title, body_file, body, cloud_synced=False):
    """An ArchiveChatRecord as this version writes it: its body file's length and checksum kept."""
    record = proto_record({1: archive_id, 2: "WhatsApp", 3: title, 4: "Ann", 5: 1709650000, 7: cloud_synced,
                           8: body_file, 9: 4, 11: len(body)})
    return record + b"\x61" + struct.pack("<Q", fnv1a(body))


def damage(kind, path, outside):
    if kind == "truncated":
        os.truncate(path, path.stat().st_size - 7)
    elif kind == "zeroed":
        path.write_bytes(bytes(path.stat().st_size))
    elif kind == "deleted":
        path.unlink()
    elif kind == "linked outside":
        outside.write_bytes(path.read_bytes())
        path.unlink()
        path.symlink_to(outside)


def test_each_kind_of_damaged_saved_copy_is_said_and_offers_what_can_be_done(launch, home, stand_in, tmp_path):
    made = seeded(stand_in, home)
    folder = home / "data" / "archives"
    folder.mkdir(parents=True)
    body = body_of(4)
    kinds = ["truncated", "zeroed", "deleted", "linked outside"]
    entries = []
    for n, kind in enumerate(kinds):
        (folder / f"damaged-{n}.body").write_bytes(body)
        entries.append(stamped_entry(f"local-{n}", f"Damaged {kind}", f"damaged-{n}.body", body))
        damage(kind, folder / f"damaged-{n}.body", tmp_path / f"outside-{n}.body")
    # A copy fetched from the cloud, cut short: the cloud has it whole.
    (folder / "fetched.body").write_bytes(body)
    entries.append(stamped_entry("cloud-trip", "Trip", "fetched.body", body, cloud_synced=True))
    damage("truncated", folder / "fetched.body", None)
    stand_in.put_state("archives/cloud-trip", {
        "id": "cloud-trip", "source": "WhatsApp", "title": "Trip", "current_user": "Ann", "imported_at": 1709650000,
        "messages": [{"id": n, "timestamp": 1709647620 + n, "time_label": "", "sender": "Ann", "body": f"again {n}",
                      "is_system": False, "media_label": None, "reply_to_id": None} for n in (1, 2, 3)],
        "cloud_synced": True})
    seed_store(home, {LIST_KEY: proto_record({1: entries})})
    stand_in.add_fault({"service": "chat_api", "path": "/v1/archives/upload", "status": 500})  # kept local
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_whatsapp_archives(run, made)
    wait_screen(run, "screen-archive-list")

    for n, kind in enumerate(kinds):
        wait_for(lambda: has_row(run, f"local-{n}"), what=f"the {kind} row")
        click_settled(run, by_css(run, f"[data-archive-row='local-{n}']"))
        wait_screen(run, "screen-archive-chat")
        run.wait_text("archive-chat-status", DAMAGED)
        assert not run.has_element("archive-chat-refetch"), "it was never uploaded"
        if n == 0:
            run.screenshot("archive-limits-damaged-device-only")
        run.session.find_element("id", "archive-chat-delete").click()
        wait_screen(run, "screen-archive-list")
        wait_for(lambda: not has_row(run, f"local-{n}"), what=f"the {kind} row gone")
    assert (tmp_path / "outside-3.body").exists(), "what a link names is never removed"
    assert row_titles(run) == ["Trip"]

    click_settled(run, by_css(run, "[data-archive-row='cloud-trip']"))
    wait_screen(run, "screen-archive-chat")
    run.wait_text("archive-chat-status", DAMAGED)
    run.screenshot("archive-limits-damaged-cloud-copy")
    run.session.find_element("id", "archive-chat-refetch").click()
    wait_for(lambda: "again 3" in (run.text("archive-messages") or ""), timeout=20, what="the copy loaded again")
    run.screenshot("archive-limits-damaged-loaded-again")
    assert len(stand_in.requests("chat_api", "/v1/archives/cloud-trip")) == 1
    assert run.close() == 0


def cloud_trip_index():
    return proto_record({1: [proto_record({1: "cloud-trip", 2: "whatsapp", 3: "Trip", 4: 1, 5: 3,
                                           7: 1709700000000})]})


@pytest.mark.parametrize("failure", [
    {"status": 503, "body": '{"error":"unavailable"}'},
    {"action": "truncate", "truncate_after": 40},
    {"action": "close"},
], ids=["503", "cut", "offline"])
def test_a_failed_cloud_fetch_is_said_and_loads_once_the_service_answers(launch, home, stand_in, failure):
    made = seeded(stand_in, home)
    seed_store(home, {INDEX_KEY: cloud_trip_index()})
    stand_in.put_state("archives/cloud-trip", {
        "id": "cloud-trip", "source": "WhatsApp", "title": "Trip", "current_user": "Ann", "imported_at": 1709650000,
        "messages": [{"id": n, "timestamp": 1709647620 + n, "time_label": "", "sender": "Ann",
                      "body": f"from the cloud {n}", "is_system": False, "media_label": None, "reply_to_id": None}
                     for n in (1, 2, 3)],
        "cloud_synced": True})
    path = "/v1/archives/cloud-trip"
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": path, "count": 2, **failure})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_whatsapp_archives(run, made)
    wait_screen(run, "screen-archive-list")
    click_settled(run, by_css(run, "[data-archive-row='cloud-trip']"))
    wait_screen(run, "screen-archive-chat")
    run.wait_text("archive-chat-status", FETCH_FAILED, timeout=20)
    assert run.has_element("archive-chat-retry")
    run.screenshot(f"archive-limits-fetch-failed-{failure.get('status', failure.get('action'))}")
    # Try again: the second failure is said again; the wait after it ends
    # with the service answering and the messages shown.
    run.session.find_element("id", "archive-chat-retry").click()
    wait_for(lambda: len(stand_in.requests("chat_api", path)) >= 2, what="the second fetch")
    wait_for(lambda: "from the cloud 3" in (run.text("archive-messages") or ""), timeout=30,
             what="the archive fetched once the service answers")
    assert len(stand_in.requests("chat_api", path)) >= 3
    assert run.close() == 0


def test_a_cloud_archive_deleted_elsewhere_is_said_and_its_row_removed(launch, home, stand_in):
    made = seeded(stand_in, home)
    seed_store(home, {INDEX_KEY: cloud_trip_index()})
    stand_in.put_state("archives/cloud-trip", {
        "id": "cloud-trip", "source": "WhatsApp", "title": "Trip", "current_user": "Ann", "imported_at": 1709650000,
        "messages": [{"id": 1, "timestamp": 1709647621, "time_label": "", "sender": "Ann", "body": "hello",
                      "is_system": False, "media_label": None, "reply_to_id": None}],
        "cloud_synced": True})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: stand_in.requests("chat_api", "/v1/archives"), timeout=30, what="the start's cloud list")
    control(stand_in, "DELETE", "/state/archives")  # deleted on another device since
    open_whatsapp_archives(run, made)
    wait_screen(run, "screen-archive-list")
    click_settled(run, by_css(run, "[data-archive-row='cloud-trip']"))
    wait_screen(run, "screen-archive-chat")
    run.wait_element("archive-chat-remove", timeout=20)
    assert run.text("archive-chat-status").startswith("This chat is no longer in Tavik's cloud")
    assert run.text("archive-chat-title") == "Trip"
    assert not run.has_element("archive-chat-retry")
    run.screenshot("archive-limits-fetch-gone-from-cloud")
    run.session.find_element("id", "archive-chat-remove").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: not has_row(run, "cloud-trip"), what="the row removed")
    assert len(stand_in.requests("chat_api", "/v1/archives/cloud-trip")) == 1, "not tried again"
    assert run.close() == 0


def test_an_imported_archive_whose_row_showed_survives_a_kill(launch, home, stand_in, tmp_path):
    stand_in.add_fault({"service": "chat_api", "path": "/v1/archives/upload", "status": 500})  # stays local
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    lines = [f"[3/25/24, 9:{n // 60:02d}:{n % 60:02d} PM] {'Ann' if n % 2 else 'Bob'}: line {n}\n"
             for n in range(1, 41)]
    import_whatsapp_transcript(run, made, answer_file, tmp_path / "WhatsApp Chat with Kept.txt", lines)
    wait_for(lambda: row_titles(run) == ["Kept"], what="the imported row")
    run.process.send_signal(signal.SIGKILL)  # at once: no flush, no exit path
    run.process.wait(timeout=10)

    again = launch(PROGRAM, env=stand_in.env)
    wait_screen(again, "screen-home-feed")
    open_whatsapp_archives(again, made)
    wait_screen(again, "screen-archive-list")
    wait_for(lambda: row_titles(again) == ["Kept"], what="the row after the kill")
    click_settled(again, by_css(again, "[data-archive-row]"))
    wait_screen(again, "screen-archive-chat")
    wait_for(lambda: "line 40" in (again.text("archive-messages") or ""), timeout=20, what="its messages")
    again.screenshot("archive-limits-kept-through-a-kill")
    assert again.close() == 0


def relayed_chat_api(stand_in, home):
    """A relay of the test's own in front of the chat API, and the environment of a program that
    reaches the service through it."""
    relay = DelayingRelay(int(stand_in.info["chat_api"].rsplit(":", 1)[1]))
    config = json.loads(Path(stand_in.info["config_file"]).read_text(encoding="utf-8"))
    config.setdefault("services", {})["chat_api_host"] = relay.address
    config_file = home / "config-relayed.json"
    config_file.write_text(json.dumps(config), encoding="utf-8")
    return relay, {**stand_in.env, "TAVIK_CONFIG": str(config_file)}


def large_cloud_archive(count):
    """A WhatsApp archive of `count` messages of about 280 bytes each in its JSON form."""
    return {"id": "cloud-large", "source": "WhatsApp", "title": "Large trip", "current_user": "Ann",
            "imported_at": 1709650000, "cloud_synced": True,
            "messages": [{"id": n, "timestamp": 1709647620 + n, "time_label": "05 Mar 2024 14:07",
                          "sender": "Ann" if n % 2 else "Bob", "body": f"message {n:06d} " + "x" * 150,
                          "is_system": False, "media_label": None, "reply_to_id": None}
                         for n in range(1, count + 1)]}


def test_a_large_cloud_archive_opens_on_a_slow_link_and_after_a_stall_with_one_download(launch, home, stand_in):
    """24 MB at 1 MB/s takes longer than the client's 15 s for an exchange, and 20 s with no byte
    mid-way outlasts its pace bound: the fetch fails then, and the next one continues from what came
    (a Range request), so the link carries the archive about once."""
    made = seeded(stand_in, home)
    archive = large_cloud_archive(85_000)
    size = len(json.dumps(archive).encode("utf-8"))
    assert size > 20_000_000
    stand_in.put_state("archives/cloud-large", archive)
    seed_store(home, {INDEX_KEY: proto_record({1: [proto_record({1: "cloud-large", 2: "whatsapp", 3: "Large trip",
                                                                 4: 2, 5: 85_000, 6: size,
                                                                 7: 1709700000000})]})})
    relay, env = relayed_chat_api(stand_in, home)
    try:
        run = launch(PROGRAM, env=env)
        wait_screen(run, "screen-home-feed")
        open_whatsapp_archives(run, made)
        wait_screen(run, "screen-archive-list")
        wait_for(lambda: has_row(run, "cloud-large"), what="the cloud archive's row")
        relay.throttle(1_000_000)
        before = relay.answer_bytes
        path = "/v1/archives/cloud-large"
        click_settled(run, by_css(run, "[data-archive-row='cloud-large']"))
        wait_screen(run, "screen-archive-chat")
        run.wait_element("archive-chat-progress", timeout=30)
        run.screenshot("archive-limits-slow-fetch-progress")
        assert run.text("archive-chat-title") == "Archive"
        wait_for(lambda: relay.answer_bytes - before > size // 2, timeout=90, interval=0.2,
                 what="half of the archive through the slow link")
        relay.stall()
        stalled = time.monotonic()
        # No byte for longer than the pace bound: this fetch fails, and what came stays.
        run.wait_text("archive-chat-status", FETCH_FAILED, timeout=40)
        time.sleep(max(0.0, 20 - (time.monotonic() - stalled)))  # the stall lasts its 20 s
        relay.flow()
        wait_for(lambda: "message 085000" in (run.text("archive-messages") or "") or
                 "message 000001" in (run.text("archive-messages") or ""), timeout=180, interval=0.5,
                 what="the archive open once the link flows again")
        run.screenshot("archive-limits-slow-fetch-opened")
        fetches = stand_in.requests("chat_api", path)
        ranges = [{name.lower(): value for name, value in r["headers"]}.get("range") for r in fetches]
        assert len(fetches) >= 2 and ranges[0] is None, ranges
        assert any(r and r.startswith("bytes=") and r != "bytes=0-" for r in ranges[1:]), ranges
        carried = relay.answer_bytes - before
        print(f"{carried} bytes through the link for an archive of {size}")
        assert carried < size * 1.1, (carried, size)
        assert run.close() == 0
    finally:
        relay.close()
