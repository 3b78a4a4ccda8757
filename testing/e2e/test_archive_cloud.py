"""Imported archives in the real program against the stand-in: a WhatsApp
archive kept on the device whose earlier upload failed is uploaded once by
the background sync at start, after which the store holds it in the cloud
index only; the Chats menu's "WhatsApp Archive" then opens the archive list,
not the import screen. An archive whose uploads keep failing is named in the
Log Out confirmation, which tries its upload once more: Cancel keeps it, and
once that upload goes through the line leaves and signing out loses nothing.
A sign-out no one confirmed (the app lock's own) sets the archive aside
instead of removing it: the account's next sign-in lists it again, still
only on this device, and the next start uploads it."""

import json
import time

from conftest import PROGRAM, click_settled, control, control_get, proto_record, seed_store, stored_values, wait_for
from test_archive_import import archives_listed, row_titles, sign_in_by_mailed_link
from test_chat_list import OWN, open_chats, seeded
from test_chat_list_actions import by_css
from test_first_screens import click_tab, wait_screen
from test_pin_gate import LOCK, press_digits, state_pushes
from test_settings_root import by_test, present

UPLOAD = "/v1/archives/upload"
LIST_KEY = "app.chat.archives.whatsapp"
INDEX_KEY = "app.chat.archives_cloud_index.whatsapp"


def archive_message(number, sender, body, is_system=False):
    return proto_record({1: number, 2: 1709647620 + number, 3: "05 Mar 2024 14:07", 4: sender, 5: body, 6: is_system})


def unsynced_whatsapp_archive():
    """An ArchiveChatsList of one chat, cloud_synced false."""
    chat = proto_record({
        1: "family-chat-1709650000000",
        2: "WhatsApp",
        3: "Family Chat",
        4: "Ann",
        5: 1709650000,
        6: [archive_message(1, "Ann", "Hello"), archive_message(2, "Bob", "Hi Ann"),
            archive_message(3, "Ann", "Dinner at 8?"), archive_message(4, "System", "Bob left", True)],
    })
    return proto_record({1: [chat]})


def test_an_unsynced_archive_is_uploaded_at_start_and_still_opens_from_the_chats_menu(launch, home, stand_in):
    made = seeded(stand_in, home)
    seed_store(home, {LIST_KEY: unsynced_whatsapp_archive()})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    wait_for(lambda: len(stand_in.requests("chat_api", UPLOAD)) == 1, timeout=30, what="the archive's upload")
    body = json.loads(stand_in.requests("chat_api", UPLOAD)[0]["body_text"])
    assert list(body) == ["source", "display_name", "participant_count", "message_count", "archive_json"]
    assert (body["source"], body["display_name"]) == ("whatsapp", "Family Chat")
    assert (body["participant_count"], body["message_count"]) == (3, 4)
    assert json.loads(body["archive_json"])["id"] == "family-chat-1709650000000"

    # The store file has the archive in the index only (the list is kept, empty).
    wait_for(lambda: stored_values(home).get(LIST_KEY) == b"" and b"Family Chat" in stored_values(home).get(INDEX_KEY, b""),
             timeout=15, what="the archive to move to the cloud index")

    open_chats(run, made)
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-archive-whatsapp")
    run.session.find_element("id", "chat-list-archive-whatsapp").click()
    wait_screen(run, "screen-archive-list")
    run.screenshot("archive-cloud-list-from-chats-menu")
    assert len(stand_in.requests("chat_api", UPLOAD)) == 1, "one sync pass per start"


def test_log_out_names_an_archive_only_on_this_device_and_retries_its_upload_first(launch, home, stand_in):
    seeded(stand_in, home)
    seed_store(home, {LIST_KEY: unsynced_whatsapp_archive()})
    # The upload at start and the one the first confirmation makes both fail.
    stand_in.add_fault({"service": "chat_api", "path": UPLOAD, "status": 500, "count": 2})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: len(stand_in.requests("chat_api", UPLOAD)) == 1, timeout=30, what="the upload at start")

    loss = '[data-app-test="settings-log-out-loss"]'
    line = "1 imported chat is only on this device and will be removed."

    def open_log_out():
        click_settled(run, by_test(run, "settings-sign-out"))
        wait_for(lambda: present(run, '[data-modal="log-out"]'), what="the log-out dialog")

    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    open_log_out()
    wait_for(lambda: len(stand_in.requests("chat_api", UPLOAD)) == 2, timeout=30, what="the upload tried again")
    wait_for(lambda: present(run, loss), what="the device-only archive named")
    assert run.script("return document.querySelector(arguments[0]).textContent;", loss) == line
    run.screenshot("log-out-names-device-only-archive")
    by_test(run, "settings-log-out-cancel").click()
    wait_for(lambda: not present(run, '[data-modal="log-out"]'), what="the dialog closed")
    assert b"Family Chat" in stored_values(home).get(LIST_KEY, b""), "cancel keeps the archive"

    # With the service back, the confirmation's pass uploads it and the line leaves.
    open_log_out()
    wait_for(lambda: len(stand_in.requests("chat_api", UPLOAD)) == 3, timeout=30, what="the upload that goes through")
    wait_for(lambda: not present(run, loss), timeout=15, what="the line gone once the archive is in the cloud")
    run.screenshot("log-out-nothing-left-to-lose")
    by_test(run, "settings-log-out-confirm").click()
    wait_screen(run, "screen-sign-in")
    kept = control_get(stand_in, "state/archives")
    assert "Family Chat" in json.dumps(kept), "the archive is the account's, in the cloud"
    assert run.close() == 0


def test_a_sign_out_no_one_confirmed_keeps_a_device_only_archive_for_the_next_sign_in(launch, home, stand_in):
    seeded(stand_in, home)
    seed_store(home, {LIST_KEY: unsynced_whatsapp_archive()})
    stand_in.add_fault({"service": "chat_api", "path": UPLOAD, "status": 500})  # until cleared
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: len(stand_in.requests("chat_api", UPLOAD)) == 1, timeout=30, what="the upload at start")

    # A PIN and the app lock; the lock shows at once, and its sign-out asks nothing.
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", "#settings-entry-ocd-easy-on-brain").click()
    run.wait_element("ocd-easy-on-brain")
    run.session.find_element("css selector", "#ocd-pin-open").click()
    press_digits(run, "ocd-easy-on-brain", "123456")
    press_digits(run, "ocd-easy-on-brain", "123456")
    run.session.find_element("css selector", "#ocd-pin-save").click()
    wait_for(lambda: run.has_element("ocd-pin-open") and run.text("ocd-pin-open") == "Change", what="the PIN saved")
    run.session.find_element("css selector", "[data-setting='app_lock'] > :last-child").click()
    run.wait_element(LOCK)
    wait_for(lambda: any(b"\x0a\x08app_lock\x10\x01" in body for body in state_pushes(stand_in)), timeout=20,
             what="the switch pushed")
    run.session.find_element("css selector", "#ocd-app-lock-sign-out").click()
    wait_screen(run, "screen-sign-in")
    # The account's switches as they were, so the sign-in below is not locked.
    stand_in.put_state(f"user-state/{OWN}", {"body_base64": ""})

    sign_in_by_mailed_link(run, stand_in, OWN, "again@tavik.test")
    wait_for(lambda: archives_listed(run), timeout=30, what="the WhatsApp archive list")
    wait_for(lambda: row_titles(run) == ["Family Chat"], timeout=20, what="the archive's row")
    assert "Only on this device" in run.text("screen-archive-list")
    run.screenshot("archive-kept-through-unconfirmed-sign-out")
    assert run.close() == 0

    # The next start's pass uploads it.
    control(stand_in, "DELETE", "/faults")
    uploads_before = len(stand_in.requests("chat_api", UPLOAD))
    again = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: any("Family Chat" in r["body_text"]
                         for r in stand_in.requests("chat_api", UPLOAD)[uploads_before:]),
             timeout=30, what="the archive uploaded at the next start")
    assert again.close() == 0


def test_a_retried_upload_that_a_duplicating_service_kept_twice_is_listed_once(launch, home, stand_in):
    """A service that de-duplicates nothing keeps the upload whose answer was
    lost and the retry as two copies; the archive list shows one row."""
    made = seeded(stand_in, home)
    seed_store(home, {LIST_KEY: unsynced_whatsapp_archive()})
    control(stand_in, "PUT", "/state/archive-service", {"keep_duplicates": True})
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": UPLOAD, "action": "act_then_close",
                        "count": 1})

    def copies():
        return [kept for kept in control_get(stand_in, "state/archives")["archives"]
                if kept.get("meta", {}).get("display_name") == "Family Chat"]

    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: len(copies()) >= 1, timeout=30, what="the first upload kept, its answer lost")
    assert run.close() == 0

    # The retry (the client's own re-send, or the next start's) is kept as a
    # second copy, and the next start's list names both.
    lists_before = len(stand_in.requests("chat_api", "/v1/archives"))
    again = launch(PROGRAM, env=stand_in.env)
    wait_screen(again, "screen-home-feed")
    wait_for(lambda: len(copies()) == 2, timeout=30, what="the retry kept as a second copy")
    wait_for(lambda: len(stand_in.requests("chat_api", "/v1/archives")) > lists_before, timeout=30,
             what="the cloud list read at the second start")
    wait_for(lambda: stored_values(home).get(LIST_KEY) == b"", timeout=30, what="the archive moved to the cloud")
    keys = {by_name.get("idempotency-key") for by_name in
            (dict(r["headers"]) for r in stand_in.requests("chat_api", UPLOAD))}
    assert keys == {"archive:family-chat-1709650000000"}, keys

    open_chats(again, made)
    by_css(again, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    again.wait_element("chat-list-archive-whatsapp")
    again.session.find_element("id", "chat-list-archive-whatsapp").click()
    wait_screen(again, "screen-archive-list")
    wait_for(lambda: row_titles(again) == ["Family Chat"], timeout=20, what="one row for the two copies")
    again.screenshot("archive-cloud-two-copies-one-row")
    time.sleep(2)  # nothing later adds the second copy
    assert row_titles(again) == ["Family Chat"]
    wait_for(lambda: sum(copy["id"].encode() in stored_values(home).get(INDEX_KEY, b"") for copy in copies()) == 1,
             timeout=15, what="one copy in the stored index")
    assert again.close() == 0
