"""Chat export in the real program against the stand-in: a chat's "Chat
options" -> "Download" saves one HTML file of its whole history into
Downloads, its picture embedded; an export cut off by a quit (its second
history page never answered) comes back by itself at the next start; and
signing out leaves only the device's keys in the store and deletes the
page's databases."""

import re
import time

from conftest import PROGRAM, control, seed_store, session_value, stored_values, wait_for
from test_chat_list import jwt_for, open_chats
from test_file_viewer_scripts import saved
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
FILE_NAME = "Robin_Vale-tavik-chat.html"
KEPT = re.compile(r"^(app\.chat\.device_id|app\.chat\.device_tz.*|app\.chat\.me|app\.profile\.fields.*)$")


def start(launch, home, stand_in, downloads):
    run = launch(PROGRAM, env={**stand_in.env, "TAVIK_DOWNLOAD_DIR": str(downloads)})
    wait_screen(run, "screen-home-feed")
    return run


def open_long_chat(run, made):
    open_chats(run, made)
    chat = made["long_history"]["chat_id"]
    row = f".chat-row[data-chat-id='{chat}']"
    # Named once its room is resolved, which the paced follow-ups of the listing may do a moment
    # after the row shows: the export takes the name the chat has when it is opened.
    wait_for(lambda: run.script("const r = document.querySelector(arguments[0]);"
                                "return !!r && r.textContent.includes('Robin Vale');", row), timeout=30,
             what="the Robin Vale row")
    run.session.find_element("css selector", row).click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: run.script("return document.body.textContent.includes('Line 260 of our long talk');"),
             timeout=30, what="the chat's newest line")


def click_download(run):
    run.session.find_element("css selector", "#chat-options-gear").click()
    run.wait_element("chat-option-download")
    run.session.find_element("css selector", "#chat-option-download").click()


def rows_in(document):
    return len(re.findall(r'<div class="row (?:in|out)">', document))


def page_databases(run):
    return run.session.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "indexedDB.databases().then(list => done(list.map(d => d.name).sort()), () => done(null));")


def test_download_saves_the_whole_history_with_its_picture_embedded(launch, home, stand_in, tmp_path):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"long_history": True})
    downloads = tmp_path / "Downloads"
    downloads.mkdir()
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = start(launch, home, stand_in, downloads)
    open_long_chat(run, made)
    click_download(run)
    run.screenshot("chat-export-requested")

    document = saved(downloads, FILE_NAME, timeout=60).decode("utf-8")
    assert document.startswith("<!doctype html>")
    assert rows_in(document) == 260
    assert document.count("data:image/jpeg") == 1
    assert "<title>Tavik Chat — Robin Vale</title>" in document
    # The saved file as a browser shows it, over the window.
    run.script(
        "const f = document.createElement('iframe'); f.id = 'export-preview'; f.srcdoc = arguments[0];"
        "f.style.cssText = 'position:fixed;inset:0;width:100%;height:100%;border:0;z-index:2147483647;"
        "background:#1e1f22';"
        "document.body.appendChild(f);", document)
    wait_for(lambda: run.script(
        "const d = document.getElementById('export-preview').contentDocument;"
        "return d ? d.querySelectorAll('.row').length : 0;") == 260, what="the file shown")
    run.script("const d = document.getElementById('export-preview').contentDocument;"
               "d.querySelector('img.att').scrollIntoView({block: 'center'});")
    run.screenshot("chat-export-file")


def test_an_export_cut_off_by_a_quit_comes_back_by_itself_and_sign_out_leaves_nothing(
        launch, home, stand_in, tmp_path):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"long_history": True})
    chat = made["long_history"]["chat_id"]
    downloads = tmp_path / "Downloads"
    downloads.mkdir()
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = start(launch, home, stand_in, downloads)
    open_long_chat(run, made)
    # The open chat's own history requests end first, so that the faults
    # below fall on the export's pages.
    quiet = {"count": -1, "since": time.monotonic()}

    def history_quiet():
        count = len(stand_in.requests("chat_api", "/v1/messages"))
        if count != quiet["count"]:
            quiet.update(count=count, since=time.monotonic())
        return time.monotonic() - quiet["since"] >= 2
    wait_for(history_quiet, timeout=30, what="the chat's own history requests to end")
    # The export's first page passes, its second never answers.
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/messages", "action": "delay",
                        "delay_ms": 1, "count": 1})
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/messages", "action": "hang"})
    click_download(run)
    wait_for(lambda: f"chat.export.data.{chat}" in stored_values(home), timeout=60, what="the first page stored")
    run.process.kill()
    run.stop()
    assert not list(downloads.iterdir())
    control(stand_in, "DELETE", "/faults")

    again = start(launch, home, stand_in, downloads)
    document = saved(downloads, FILE_NAME, timeout=60).decode("utf-8")
    assert rows_in(document) == 260
    # The records go before the file is saved; the store writes them out on its next flush.
    wait_for(lambda: not any(k.startswith("chat.export.") for k in stored_values(home)), timeout=10,
             what="the export's records removed")
    again.screenshot("chat-export-resumed")

    assert "app-media-cache" in (page_databases(again) or [])
    click_tab(again, 3)
    wait_screen(again, "screen-contacts")
    again.session.find_element("css selector", '[data-app-test="settings-sign-out"]').click()
    again.session.find_element("css selector", '[data-app-test="settings-log-out-confirm"]').click()
    wait_screen(again, "screen-sign-in")
    left = lambda: [k for k in stored_values(home) if k.startswith("app.") and not KEPT.match(k)]  # noqa: E731
    try:
        wait_for(lambda: not left(), timeout=20, what="only the kept keys")
    except AssertionError as e:
        raise AssertionError(f"{e}: still stored {left()}") from None
    assert not any(k.startswith("chat.export.") for k in stored_values(home))
    wait_for(lambda: not set(page_databases(again) or []) & {
        "app-media-cache", "app-partial-downloads", "app-chat-attach-raw", "app-chat-outbox-media"},
        what="the page's databases deleted")
    again.screenshot("chat-export-signed-out")


def option_labels(run):
    return run.script(
        "return [...document.querySelectorAll('[data-app-test=\"header-menu\"] > div')].map(d => d.textContent);")


def test_an_export_of_a_chat_the_service_refuses_fails_can_be_cancelled_and_does_not_return(
        launch, home, stand_in, tmp_path):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"long_history": True})
    chat = made["long_history"]["chat_id"]
    downloads = tmp_path / "Downloads"
    downloads.mkdir()
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = start(launch, home, stand_in, downloads)
    open_long_chat(run, made)
    # From here on the service refuses the chat's history.
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/messages", "status": 403,
                        "content_type": "application/json", "body": '{"error": "forbidden"}'})
    click_download(run)
    failure = "Couldn't export Robin Vale: the server refused this chat's history."
    # The export's first page can be held back: another request for the chat's history refused moments
    # before (the open chat's, the background catch-up's) keeps the chat from being asked for 8 s, and a
    # page not asked for waits for the next resume scan, 20 s on; on a loaded machine, more.
    wait_for(lambda: run.script("return document.body.textContent.includes(arguments[0]);", failure),
             timeout=60, what="the failure's toast")
    run.screenshot("chat-export-refused")
    run.session.find_element("css selector", "#chat-options-gear").click()
    run.wait_element("chat-option-cancel-download")
    labels = option_labels(run)
    assert "Download failed: try again" in labels and "Cancel download" in labels
    run.screenshot("chat-export-failed-menu")
    # ExportProgress: the name (field 1), then `failed` (field 2, true).
    wait_for(lambda: stored_values(home).get(f"chat.export.progress.{chat}", b"").startswith(
        b"\x0a\x0aRobin Vale\x10\x01"), timeout=10, what="the failure stored")
    run.process.kill()
    run.process.wait()
    # The first run may have tried more than once (a try while the chat view's own refusal paused
    # the chat's history counts for nothing); what matters is what the next start does.
    restarted_from = len(run.log_text())
    run.stop()
    # The service would answer now: an export that came back would finish.
    control(stand_in, "DELETE", "/faults")

    # After a restart nothing starts it again: no page is asked for, no file.
    again = start(launch, home, stand_in, downloads)
    time.sleep(25)  # past the scan at start and the one 20 s later
    # The log goes on from the first run's.
    assert f"exporting {chat}:" not in again.log_text()[restarted_from:], again.log_text()[restarted_from:]
    assert not list(downloads.iterdir())
    assert f"chat.export.progress.{chat}" in stored_values(home)
    open_long_chat(again, made)
    again.session.find_element("css selector", "#chat-options-gear").click()
    again.wait_element("chat-option-cancel-download")
    again.screenshot("chat-export-failed-after-restart")
    again.session.find_element("css selector", "#chat-option-cancel-download").click()
    wait_for(lambda: not any(k.startswith("chat.export.") for k in stored_values(home)), timeout=10,
             what="the cancelled export's records removed")
    again.session.find_element("css selector", "#chat-options-gear").click()
    again.wait_element("chat-option-download")
    assert "Cancel download" not in option_labels(again)
    again.screenshot("chat-export-cancelled")
