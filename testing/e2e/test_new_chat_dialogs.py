"""Home's "+" menu in the real program against the stand-in's demo account:
New Group with a name and a photo chosen in the page's file input creates
the group at once in the chat list and on the service, its photo uploaded
and saved right after; Join Group with a
seeded group's link joins it and says so, and once left the same link is refused
in the service's words about rejoining."""

import json
import struct
import zlib

from selenium.webdriver.remote.file_detector import UselessFileDetector

from conftest import PROGRAM, control, stored_i64, wait_for
from test_chat_header import menu_labels
from test_chat_list import open_chats, row_ids, sign_in_by_mail
from test_first_screens import click_tab, wait_screen
from test_group_live import as_account

JOIN_GROUP = "grp-trailhead"
JOIN_SLUG = "qrw5sc9xkj"


def outbox_loop_asleep(home):
    """The outbox loop found the outbox empty and waits its longest (60 s) before the next round."""
    return stored_i64(home, "app.chat.outbox.backoff_secs") == 60


def png_file(path, size=84, rgb=(0x3B, 0xA5, 0x5C)):
    """A real PNG of one colour, so the preview shows it."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + bytes(rgb) * size for _ in range(size))
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
                     + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))
    return path


def test_new_group_then_join_group_from_homes_plus_menu(launch, home, stand_in, tmp_path):
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    stand_in.put_state(f"groups/{JOIN_GROUP}", {
        "group_id": JOIN_GROUP, "name": "Trailhead Crew", "url_slug": JOIN_SLUG, "searchable": False,
        "group_link_enabled": True, "tavikaccountid": "tavikaccountid9", "created_at": "2026-01-01T00:00:00Z"})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    wait_screen(run, "screen-home-feed")

    def open_entry(entry_id):
        run.session.find_element("css selector", "#home-new-chat").click()
        wait_for(lambda: "New Group" in menu_labels(run), what="the new-chat menu")
        run.session.find_element("css selector", f"#{entry_id}").click()

    def by_test(test_id):
        return run.session.find_element("css selector", f"[data-app-test='{test_id}']")

    # New Group: a name and a photo chosen in the dialog's own file input.
    open_entry("new-chat-new-group")
    wait_for(lambda: run.script("return !!document.querySelector(\"[data-app-test='new-group-dialog']\");"),
             what="the New Group dialog")
    by_test("new-group-name").send_keys("Weekend Hikers")
    wait_for(lambda: by_test("new-group-name-counter").text == "14/40", what="the name counter")
    by_test("new-group-bio").send_keys("Trails on Saturdays")
    # The outbox loop sleeps its longest: the new group's photo must not wait for its next round.
    wait_for(lambda: outbox_loop_asleep(home), timeout=40, what="the outbox loop's long sleep")
    run.session.file_detector = UselessFileDetector()
    run.session.find_element("id", "new-group-photo-picker-input").send_keys(str(png_file(tmp_path / "hikers.png")))
    wait_for(lambda: run.script(
        "const i = document.querySelector(\"[data-app-test='new-group-photo-preview']\");"
        "return !!i && i.complete && i.naturalWidth === 84;"), timeout=15, what="the photo's preview")
    assert not run.script("return !!document.querySelector(\"[data-app-test='new-group-photo-hint']\");")
    run.screenshot("new-group-dialog-filled")

    by_test("new-group-create").click()
    wait_for(lambda: not run.script("return !!document.querySelector(\"[data-app-test='new-group-dialog']\");"),
             what="the dialog to close")
    wait_for(lambda: [r for r in stand_in.requests("chat_api", "/v1/groups") if r["method"] == "POST"],
             timeout=15, what="the create on the service")
    created_toast = "Group created \u2014 find it in your Chats."
    wait_for(lambda: run.script(
        "return [...document.getElementById('app-frame').children].some(e => e.textContent === arguments[0]);",
        created_toast), timeout=15, what="the created toast")
    run.screenshot("new-group-created-toast")
    creates = [r for r in stand_in.requests("chat_api", "/v1/groups") if r["method"] == "POST"]
    assert len(creates) == 1
    created = json.loads(creates[0]["body_text"])
    new_id = created["group_id"]
    assert created["name"] == "Weekend Hikers"
    assert created["bio"] == "Trails on Saturdays"
    assert len(new_id) == 36 and new_id[14] == "4"
    held = control(stand_in, "GET", f"/state/groups/{new_id}")
    assert held["name"] == "Weekend Hikers"
    assert held["bio"] == "Trails on Saturdays"
    # The photo goes up as soon as the group exists, not at the outbox loop's next round.
    wait_for(lambda: control(stand_in, "GET", f"/state/groups/{new_id}").get("photo_url"), timeout=20,
             what="the group's photo on the service")
    open_chats(run, made)
    wait_for(lambda: new_id in row_ids(run), timeout=15, what="the new group in the chat list")
    run.screenshot("new-group-in-chat-list")

    # Join Group with the seeded group's link, as the placeholder spells one.
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    open_entry("new-chat-join-group")
    wait_for(lambda: run.script("return !!document.querySelector(\"[data-app-test='join-group-dialog']\");"),
             what="the Join Group dialog")
    link = "https://" + by_test("join-group-input").get_attribute("placeholder")
    assert link.endswith("/g/" + JOIN_SLUG)
    by_test("join-group-input").send_keys(link)
    by_test("join-group-submit").click()
    joined = "Joined \u2014 find it in your Chats."
    wait_for(lambda: run.script(
        "return [...document.getElementById('app-frame').children].some(e => e.textContent === arguments[0]);",
        joined), timeout=15, what="the joined toast")
    run.screenshot("join-group-joined-toast")
    assert not run.script("return !!document.querySelector(\"[data-app-test='join-group-dialog']\");")
    assert [r["method"] for r in stand_in.requests("chat_api", f"/v1/group-links/{JOIN_SLUG}/join")] == ["POST"]
    open_chats(run, made)
    wait_for(lambda: JOIN_GROUP in row_ids(run), timeout=15, what="the joined group in the chat list")

    # Left again (as the group card's Leave does), the same link is refused for a day in the
    # service's words, not as a link to check.
    as_account(stand_in, "tavikaccountid1", "DELETE", f"/v1/groups/{JOIN_GROUP}/members/tavikaccountid1", {})
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    open_entry("new-chat-join-group")
    wait_for(lambda: run.script("return !!document.querySelector(\"[data-app-test='join-group-dialog']\");"),
             what="the Join Group dialog again")
    by_test("join-group-input").send_keys(link)
    by_test("join-group-submit").click()
    error = wait_for(lambda: run.script(
        "const e = document.querySelector(\"[data-app-test='join-group-error']\"); return e && e.textContent;"),
        timeout=15, what="the refusal")
    run.screenshot("join-group-rejoin-refused")
    assert error == ("You left this group less than 24 hours ago. "
                     "You can join it again once 24 hours have passed."), error
