"""The archive import in the real program against the stand-in, the host's
file panel answered by the test answer file (TAVIK_TEST_FILE_CHOOSER): a
WhatsApp .zip too large for the device is refused with its text; a made-up
iPhone export (its transcript beside a __MACOSX decoy) then loads, offers its
senders, imports as the second sender and lands in the archive list, and the
stand-in gets its upload. A Telegram whole-account result.json gives a row per
chat with messages, and a WeChat transcript one row."""

import json
import zipfile

from selenium.webdriver.support.ui import Select

from conftest import PROGRAM, click_settled, wait_for
from test_chat_list import open_chats, seeded
from test_chat_list_actions import by_css
from test_first_screens import wait_screen

UPLOAD = "/v1/archives/upload"
TRANSCRIPT = ("[3/25/24, 9:41:07 PM] Ann: are you coming tonight?\n"
              "[3/25/24, 9:42:00 PM] Bob: yes, at eight\n"
              "[3/25/24, 9:43:10 PM] Ann: see you there\n")


def answer_with(answer_file, path):
    answer_file.write_text(json.dumps({"files": [str(path)]}))


def open_import(run, made, source):
    """Chats → menu → "<Source> Archive" (nothing imported yet: the import)."""
    if not run.has_element("screen-chat-list"):
        open_chats(run, made)
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element(f"chat-list-archive-{source}")
    run.session.find_element("id", f"chat-list-archive-{source}").click()
    wait_screen(run, "screen-archive-import")


def choose(run):
    click_settled(run, run.session.find_element("id", "archive-import-choose"))


def row_titles(run):
    return run.script("return Array.from(document.querySelectorAll('[data-archive-row]'))"
                      ".map(r => r.firstChild.firstChild.textContent);")


def uploads(stand_in):
    return [json.loads(r["body_text"]) for r in stand_in.requests("chat_api", UPLOAD)]


def launch_with_chooser(launch, home, stand_in, tmp_path):
    made = seeded(stand_in, home)
    answer_file = tmp_path / "chooser.json"
    answer_file.write_text(json.dumps({"cancel": True}))
    run = launch(PROGRAM, env={**stand_in.env, "TAVIK_TEST_FILE_CHOOSER": str(answer_file)})
    wait_screen(run, "screen-home-feed")
    return run, made, answer_file


def test_a_whatsapp_zip_is_imported_as_the_chosen_sender_after_an_oversized_one_is_refused(
        launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    open_import(run, made, "whatsapp")
    assert "Import from WhatsApp" in run.text("screen-archive-import")
    assert run.text("archive-import-pick-label") == "Pick the .zip or .txt WhatsApp exported"

    big = tmp_path / "WhatsApp Chat - Holiday.zip"
    with open(big, "wb") as f:
        f.truncate(65 * 1024 * 1024)
    answer_with(answer_file, big)
    choose(run)
    run.wait_element("archive-import-error")
    assert run.text("archive-import-error").startswith(
        "That .zip is over 64 MB — almost certainly a \"with media\" export")
    assert not run.has_element("archive-import-details")

    export = tmp_path / "WhatsApp Chat - Book Club.zip"
    with zipfile.ZipFile(export, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("__MACOSX/Chat/_chat.txt", "Mallory: decoy\n")
        z.writestr("Chat/_chat.txt", TRANSCRIPT)
    answer_with(answer_file, export)
    choose(run)
    run.wait_element("archive-import-sender")
    assert not run.has_element("archive-import-error")
    assert run.script("return document.getElementById('archive-import-name').value;") == "Book Club"
    sender = Select(run.session.find_element("id", "archive-import-sender"))
    assert [o.text for o in sender.options] == ["Ann", "Bob"]
    sender.select_by_index(1)
    run.screenshot("archive-import-loaded")

    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Book Club"], timeout=20, what="the imported chat's row")
    wait_for(lambda: len(uploads(stand_in)) == 1, timeout=20, what="the upload")
    body = uploads(stand_in)[0]
    archive = json.loads(body["archive_json"])
    assert (body["source"], body["display_name"], body["message_count"]) == ("whatsapp", "Book Club", 3)
    assert archive["current_user"] == "Bob"
    assert [m["body"] for m in archive["messages"]] == ["are you coming tonight?", "yes, at eight", "see you there"]
    run.screenshot("archive-import-list")


def test_a_telegram_account_export_and_a_wechat_transcript_give_their_rows(launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    export = tmp_path / "result.json"
    export.write_text(json.dumps({"about": "export", "chats": {"list": [
        {"name": "Family", "type": "private_group", "messages": [
            {"id": 1, "type": "message", "date": "2024-03-12T14:07:33", "date_unixtime": "1710252453",
             "from": "Ann", "text": "dinner at 8?"}]},
        {"name": "Empty", "type": "personal_chat", "messages": []},
        {"name": "Work", "type": "personal_chat", "messages": [
            {"id": 7, "type": "message", "date": "2024-03-13T09:00:00", "date_unixtime": "1710320400",
             "from": "Bob", "text": [{"type": "bold", "text": "standup"}, " moved"]}]},
    ]}}))
    open_import(run, made, "telegram")
    answer_with(answer_file, export)
    choose(run)
    run.wait_element("archive-import-details")
    assert not run.has_element("archive-import-name"), "Telegram titles come from the export"
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    # Local rows come before cloud ones: the order moves while the uploads finish.
    wait_for(lambda: sorted(row_titles(run)) == ["Family", "Work"], timeout=20, what="a row per chat with messages")

    run.session.find_element("id", "archive-list-back").click()
    wait_screen(run, "screen-chat-list")
    transcript = tmp_path / "Lunch Group.txt"
    transcript.write_text("[2024-03-12 14:07:33] Li: lunch?\n[2024-03-12 14:08:00] Wu: yes\n")
    open_import(run, made, "wechat")
    answer_with(answer_file, transcript)
    choose(run)
    run.wait_element("archive-import-sender")
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Lunch Group"], timeout=20, what="the WeChat row")
    wait_for(lambda: len(uploads(stand_in)) == 3, timeout=20, what="three uploads")
    assert sorted((u["source"], u["display_name"]) for u in uploads(stand_in)) == [
        ("telegram", "Family"), ("telegram", "Work"), ("wechat", "Lunch Group")]
