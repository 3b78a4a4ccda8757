"""The archive import in the real program against the stand-in, the host's
file panel answered by the test answer file (TAVIK_TEST_FILE_CHOOSER): a
WhatsApp .zip too large for the device is refused with its text; a made-up
iPhone export (its transcript beside a __MACOSX decoy) then loads, offers its
senders, imports as the second sender and lands in the archive list, and the
stand-in gets its upload. A Telegram whole-account result.json gives a row per
chat with messages, and a WeChat transcript one row. The new archive's row
opens the archive at once; a refused pick after a good one leaves Import off;
a 1 MB .zip that inflates to 190 MiB imports while the window keeps
answering, is kept on the device and said too large for the cloud once; a
.zip of newlines is refused with its reason and Import comes back. An
imported archive stays the account's: after a sign-out and a sign-in it is
listed again and opens from the cloud; so does one of 131,072 messages, with
Back and the row again while it loads sharing its one fetch. The same file
picked again after its import is named as already imported and not imported
twice; the same export imported on another device of the account is one row,
and its Delete leaves no copy in the cloud nor a row at either program's next
start. Back right
after Import leaves the import to list the archive. A long import shows how
many messages it has read, and Cancel stops it: nothing listed, nothing
uploaded, Import back for the same file."""

import json
import zipfile

from selenium.webdriver.remote.file_detector import UselessFileDetector
from selenium.webdriver.support.ui import Select

from conftest import PROGRAM, click_settled, control_get, seed_store, session_value, stored_values, wait_for
from test_chat_list import OWN, jwt_for, open_chats, pass_preparation, seeded
from test_chat_list_actions import by_css
from test_first_screens import click_tab as click_home_tab
from test_first_screens import shown_screen, wait_screen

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


def import_whatsapp_transcript(run, made, answer_file, path, lines, timeout=60):
    """Chats → the WhatsApp import of `lines` written to `path`: picked through
    the file panel and imported as the sender offered; returns on the list
    (a long transcript is read whole before the list shows)."""
    open_import(run, made, "whatsapp")
    with open(path, "w") as f:
        f.writelines(lines)
    answer_with(answer_file, path)
    choose(run)
    run.wait_element("archive-import-sender", timeout=timeout)
    run.session.find_element("id", "archive-import-submit").click()
    wait_for(lambda: shown_screen(run) == "screen-archive-list", timeout=timeout, what="the archive list")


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
    # Before anything is imported, the guide says where the chat goes.
    last_step = run.script("const s = document.querySelectorAll('#archive-import-steps [data-archive-step]');"
                           "return s[s.length - 1].textContent;")
    assert last_step.endswith("Everything is parsed locally on this device; a copy of the imported chat is kept "
                              "in your account's cloud archive."), last_step
    run.script("document.querySelector('#archive-import-steps [data-archive-step]:last-child')"
               ".scrollIntoView({block: 'center'});")
    run.screenshot("archive-import-guide")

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


def new_archive_rows(run):
    return run.script("return Array.from(document.querySelectorAll('[data-archive-row]'))"
                      ".map(r => r.getAttribute('data-archive-row'));")


def import_enabled(run):
    return run.script("return !document.getElementById('archive-import-submit').disabled;")


def load_book_club(run, made, answer_file, tmp_path):
    """The WhatsApp import with the Book Club transcript loaded."""
    open_import(run, made, "whatsapp")
    transcript = tmp_path / "WhatsApp Chat with Book Club.txt"
    transcript.write_text(TRANSCRIPT)
    answer_with(answer_file, transcript)
    choose(run)
    run.wait_element("archive-import-sender")


def test_the_new_archive_opens_from_its_row_right_after_the_import(launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    load_book_club(run, made, answer_file, tmp_path)
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Book Club"], timeout=20, what="the new row")
    # Tapped at once, while its upload may still run or have just ended.
    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.has_element("archive-messages"), timeout=20, what="the archive to open")
    assert "Archive not found." not in (run.text("screen-archive-chat") or "")
    assert "see you there" in run.text("archive-messages")
    run.screenshot("archive-import-new-row-opens")

    # Once the upload has moved it to the cloud, its row opens it from there.
    wait_for(lambda: len(uploads(stand_in)) == 1, timeout=20, what="the upload")
    run.session.find_element("id", "archive-chat-back").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: new_archive_rows(run) and new_archive_rows(run)[0].startswith("cloud-"), timeout=20,
             what="the row to carry the cloud id")
    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.has_element("archive-messages"), timeout=20, what="the cloud archive to open")
    assert "see you there" in run.text("archive-messages")


def import_picked(run):
    """Choose file → the panel's answer → Import, until the archive list shows."""
    choose(run)
    run.wait_element("archive-import-sender")
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")


def delete_the_row(run):
    """The list's one row deleted through its confirmation."""
    click_settled(run, by_css(run, "[data-archive-delete]"))
    run.wait_element("archive-delete-submit")
    run.session.find_element("id", "archive-delete-submit").click()
    wait_for(lambda: row_titles(run) == [], timeout=30, what="the row deleted")


def book_club_copies(stand_in):
    return [kept["id"] for kept in control_get(stand_in, "state/archives?brief")["archives"]
            if kept.get("meta", {}).get("display_name") == "Book Club"]


def index_has_book_club(folder):
    return b"Book Club" in stored_values(folder).get("app.chat.archives_cloud_index.whatsapp", b"")


def archives_menu(run, made):
    """Chats → menu → "WhatsApp Archive": the list when the account keeps an archive, else the import."""
    if not run.has_element("screen-chat-list"):
        open_chats(run, made)
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-archive-whatsapp")
    run.session.find_element("id", "chat-list-archive-whatsapp").click()
    wait_for(lambda: shown_screen(run) in ("screen-archive-list", "screen-archive-import"), what="an archive screen")
    return shown_screen(run)


def test_the_same_file_imported_again_is_kept_once_and_its_delete_leaves_no_copy_anywhere(
        launch, home, stand_in, tmp_path):
    """Picked again, the file is named as imported and Import makes no second copy; the same export
    imported on another device of the account is a second cloud copy, shown as the one row, and
    Delete removes both: nothing comes back at the next start of either program."""
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    load_book_club(run, made, answer_file, tmp_path)
    assert not run.has_element("archive-import-already")
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Book Club"], timeout=20, what="the new row")
    wait_for(lambda: len(book_club_copies(stand_in)) == 1, timeout=30, what="its upload")

    run.session.find_element("id", "archive-list-import").click()
    wait_screen(run, "screen-archive-import")
    choose(run)
    run.wait_element("archive-import-already")
    assert run.text("archive-import-already").startswith("Already imported on ")
    run.screenshot("archive-import-already-imported")
    run.session.find_element("id", "archive-import-submit").click()
    run.wait_element("archive-import-error")
    said = run.text("archive-import-error")
    assert said.startswith("This file was already imported on "), said
    assert "WhatsApp Archive" in said, said
    run.screenshot("archive-import-second-import-refused")
    assert shown_screen(run) == "screen-archive-import"
    assert len(uploads(stand_in)) == 1, "no second copy"

    # The account's other device imports the same export: a second copy in the cloud.
    other_home = tmp_path / "other-device"
    other_home.mkdir()
    seed_store(other_home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    other_answer = tmp_path / "other-chooser.json"
    answer_with(other_answer, tmp_path / "WhatsApp Chat with Book Club.txt")
    other_env = {**stand_in.env, "TAVIK_TEST_FILE_CHOOSER": str(other_answer)}
    other = launch(PROGRAM, env=other_env, home=other_home, own_bus=True)
    wait_screen(other, "screen-home-feed")
    wait_for(lambda: index_has_book_club(other_home), timeout=60, what="the first copy listed on the other device")
    assert archives_menu(other, made) == "screen-archive-list"
    wait_for(lambda: row_titles(other) == ["Book Club"], timeout=20, what="the listed row")
    other.session.find_element("id", "archive-list-import").click()
    wait_screen(other, "screen-archive-import")
    import_picked(other)
    wait_for(lambda: len(book_club_copies(stand_in)) == 2, timeout=30, what="the second copy uploaded")
    wait_for(lambda: row_titles(other) == ["Book Club"], timeout=20, what="one row for the two copies")
    assert other.close() == 0

    # Deleted on the first device: every copy goes.
    run.session.find_element("id", "archive-import-back").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Book Club"], timeout=20, what="the row")
    delete_the_row(run)
    assert book_club_copies(stand_in) == [], "the service holds no copy"
    assert run.close() == 0

    # Neither program finds it at its next start.
    for folder, env in ((home, stand_in.env), (other_home, other_env)):
        lists_before = len(stand_in.requests("chat_api", "/v1/archives"))
        again = launch(PROGRAM, env=env) if folder is home else launch(PROGRAM, env=env, home=folder, own_bus=True)
        wait_screen(again, "screen-home-feed")
        wait_for(lambda: len(stand_in.requests("chat_api", "/v1/archives")) > lists_before, timeout=30,
                 what="the cloud list read at the start")
        wait_for(lambda: not index_has_book_club(folder), timeout=30, what="nothing of it in the stored index")
        assert archives_menu(again, made) == "screen-archive-import", "no archive left to list"
        assert again.close() == 0
    assert book_club_copies(stand_in) == []


def test_a_refused_pick_after_a_good_one_leaves_import_off(launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    load_book_club(run, made, answer_file, tmp_path)
    assert import_enabled(run)

    big = tmp_path / "WhatsApp Chat - Holiday.zip"
    with open(big, "wb") as f:
        f.truncate(65 * 1024 * 1024)
    answer_with(answer_file, big)
    choose(run)
    run.wait_element("archive-import-error")
    assert not run.has_element("archive-import-details"), "nothing of the earlier file is shown"
    assert not import_enabled(run)
    assert run.text("archive-import-choose") == "Choose file"
    run.screenshot("archive-import-refused-pick")
    run.session.find_element("id", "archive-import-submit").click()
    assert run.has_element("screen-archive-import")
    assert uploads(stand_in) == []


def write_zip(path, entry, lines, times):
    """A .zip whose one entry is `lines` written `times` times, streamed."""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        with z.open(entry, "w", force_zip64=True) as out:
            chunk = lines * 1000
            for _ in range(times // 1000):
                out.write(chunk)


def tab_selected(run, index):
    return run.script("return document.querySelector('[data-archive-tab=\"' + arguments[0] + '\"]')"
                      ".getAttribute('aria-selected') === 'true';", str(index))


def click_tab(run, index):
    run.session.find_element("css selector", f'[data-archive-tab="{index}"]').click()


def test_a_zip_bomb_imports_while_the_window_answers_and_is_kept_too_large_for_the_cloud(
        launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    bomb = tmp_path / "WhatsApp Chat - Bomb.zip"
    line = b"01/02/2024, 10:00 - Ann: hello there, this line repeats all the way\n"
    write_zip(bomb, "_chat.txt", line, 190 * 1024 * 1024 // len(line) // 1000 * 1000)
    assert bomb.stat().st_size < 2 * 1024 * 1024
    open_import(run, made, "whatsapp")
    answer_with(answer_file, bomb)
    choose(run)
    run.wait_element("archive-import-sender", timeout=120)
    assert import_enabled(run)

    run.session.find_element("id", "archive-import-submit").click()
    # While the import reads its 190 MiB, the window takes a tap: the tab
    # turns while the import screen, Import held off, still shows. A blocked
    # window would take the tap only once the import had left the screen.
    click_tab(run, 0)
    wait_for(lambda: tab_selected(run, 0), timeout=10, what="the tab to answer during the import")
    assert not import_enabled(run), "the import was still running"
    run.screenshot("archive-import-bomb-answering")

    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Bomb"], timeout=120, what="the bomb's row")
    toast = "\u201cBomb\u201d is too large for Tavik's cloud \u2014 it is kept on this device only."
    wait_for(lambda: toast in run.script("return document.body.textContent;"), timeout=120,
             what="the refusal to be said")
    run.screenshot("archive-import-bomb-refused")
    assert uploads(stand_in) == [], "the service refused the body past its limit (413) and kept nothing"


def test_a_zip_of_newlines_is_refused_with_its_reason_and_import_comes_back(launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    bomb = tmp_path / "WhatsApp Chat - Empty.zip"
    write_zip(bomb, "_chat.txt", b"\n" * 1024, 190 * 1024)
    open_import(run, made, "whatsapp")
    answer_with(answer_file, bomb)
    choose(run)
    run.wait_element("archive-import-details", timeout=120)
    assert run.has_element("archive-import-no-senders")
    run.session.find_element("id", "archive-import-submit").click()
    run.wait_element("archive-import-error", timeout=120)
    assert run.text("archive-import-error").startswith("No parseable messages found.")
    wait_for(lambda: import_enabled(run), timeout=10, what="Import to come back")
    run.screenshot("archive-import-newlines-refused")


def test_a_transcript_reads_alike_through_the_hosts_file_panel_and_the_pages_input(
        launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    transcript = tmp_path / "WhatsApp Chat with Roads.txt"
    # A byte-order mark, a two-byte character cut at a line's end and a
    # three-byte one cut inside a line.
    transcript.write_bytes(b"\xef\xbb\xbf12/03/2024, 14:07 - Ann: caf\xc3\n"
                           b"12/03/2024, 14:08 - Bob: it costs 5 \xe2\x82 or so\n"
                           b"12/03/2024, 14:09 - Ann: ok\n")

    # The host's road: the file panel's answer reaches the native side.
    open_import(run, made, "whatsapp")
    answer_with(answer_file, transcript)
    import_picked(run)
    wait_for(lambda: len(uploads(stand_in)) == 1, timeout=20, what="the host road's upload")
    # The same file is imported once while its chat is kept: deleted, it comes again.
    wait_for(lambda: row_titles(run) == ["Roads"], timeout=20, what="the host road's row")
    delete_the_row(run)

    # The page's road: the file is put into the input, which no panel granted.
    run.session.find_element("id", "archive-list-import").click()
    wait_screen(run, "screen-archive-import")
    run.session.file_detector = UselessFileDetector()
    run.session.find_element("id", "archive-import-file").send_keys(str(transcript))
    run.wait_element("archive-import-sender")
    run.screenshot("archive-import-page-road-loaded")
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: len(uploads(stand_in)) == 2, timeout=20, what="the page road's upload")
    run.screenshot("archive-import-both-roads")

    host, page = (json.loads(u["archive_json"]) for u in uploads(stand_in))
    assert [m["body"] for m in host["messages"]] == ["caf\ufffd", "it costs 5 \ufffd or so", "ok"]
    assert [m["sender"] for m in host["messages"]] == ["Ann", "Bob", "Ann"]
    for key in ("title", "current_user", "messages"):
        assert page[key] == host[key], key


def sign_out(run):
    click_home_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", '[data-app-test="settings-sign-out"]').click()
    wait_for(lambda: run.script("return !!document.querySelector('[data-modal=\"log-out\"]');"),
             what="the log-out dialog")
    run.session.find_element("css selector", '[data-app-test="settings-log-out-confirm"]').click()
    wait_screen(run, "screen-sign-in")


def sign_in_by_mailed_link(run, stand_in, account, email):
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys(email)
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code")
    attempt = wait_for(lambda: [a for a in control_get(stand_in, "state/sign-in/attempts")["attempts"]
                                if a["email"] == email], what="the sign-in attempt")[0]
    stand_in.put_state(f"sign-in/attempts/{attempt['attempt_id']}", {"status": "session", "tavikaccountid": account})
    wait_screen(run, "screen-home-feed")
    pass_preparation(run)


def sign_out_and_in_to_the_archive_list(run, stand_in):
    """From the chat list: sign out, sign in again as the same account, wait
    for the background pass to list the account's cloud archives, and open
    the WhatsApp archive list from the Chats menu."""
    def lists():
        return [r for r in stand_in.requests("chat_api", "/v1/archives") if r["method"] == "GET"]

    listed_before = len(lists())
    sign_out(run)
    sign_in_by_mailed_link(run, stand_in, OWN, "again@tavik.test")
    # The sign-in's background pass asks the service for the account's archives.
    wait_for(lambda: len(lists()) > listed_before, timeout=30, what="the list of the account's cloud archives")

    wait_for(lambda: archives_listed(run), timeout=20, what="the archive list instead of the import")


def archives_listed(run):
    """Chats → menu → "WhatsApp Archive": whether it opened the archive list
    (an account with no archive gets the import, left again by Back, which
    goes to the list if an import listed an archive meanwhile)."""
    if not run.has_element("screen-chat-list"):
        click_home_tab(run, 1)
        wait_screen(run, "screen-chat-list")
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-archive-whatsapp")
    run.session.find_element("id", "chat-list-archive-whatsapp").click()
    if run.has_element("screen-archive-list"):
        return True
    wait_screen(run, "screen-archive-import")
    run.session.find_element("id", "archive-import-back").click()
    left_to = wait_for(lambda: shown_screen(run) in ("screen-chat-list", "screen-archive-list") and shown_screen(run),
                       what="Back from the import")
    return left_to == "screen-archive-list"


def import_long_story(launch, home, stand_in, tmp_path):
    """The program with Import just pressed for a WhatsApp export of
    3,000,000 messages (137 MiB inflated from a .zip), long enough to act
    while it is read: about a second on a fast machine."""
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    open_import(run, made, "whatsapp")
    export = tmp_path / "WhatsApp Chat with Long Story.zip"
    write_zip(export, "_chat.txt", b"01/02/2024, 10:00 - Ann: a line of a long story\n", 3_000_000)
    answer_with(answer_file, export)
    choose(run)
    run.wait_element("archive-import-sender", timeout=120)
    run.session.find_element("id", "archive-import-submit").click()
    return run


def test_back_during_an_import_leaves_it_to_list_the_archive(launch, home, stand_in, tmp_path):
    """The import is no task of its screen: Back right after Import, and the
    archive of 1,500,000 messages is listed all the same."""
    run = import_long_story(launch, home, stand_in, tmp_path)
    run.session.find_element("id", "archive-import-back").click()
    wait_for(lambda: not run.has_element("screen-archive-import"), what="the import screen to close")
    wait_for(lambda: archives_listed(run), timeout=60, what="the archive list instead of the import")
    wait_for(lambda: row_titles(run) == ["Long Story"], timeout=60, what="the imported archive's row")
    run.screenshot("archive-listed-after-back-during-import")
    assert run.close() == 0


def test_an_imported_archive_is_listed_and_opens_after_signing_out_and_in(launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    load_book_club(run, made, answer_file, tmp_path)
    run.session.find_element("id", "archive-import-submit").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: len(uploads(stand_in)) == 1, timeout=20, what="the upload")
    run.session.find_element("id", "archive-list-back").click()
    wait_screen(run, "screen-chat-list")

    sign_out_and_in_to_the_archive_list(run, stand_in)
    wait_for(lambda: row_titles(run) == ["Book Club"], timeout=20, what="the archive's row")
    run.screenshot("archive-listed-after-sign-in")
    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.has_element("archive-messages"), timeout=30, what="the archive to open from the cloud")
    assert "see you there" in run.text("archive-messages")
    run.screenshot("archive-opens-after-sign-in")
    assert run.close() == 0


LARGE_COUNT = 131_072


def test_a_large_archive_opens_from_the_cloud_after_signing_out_and_in_with_one_fetch(
        launch, home, stand_in, tmp_path):
    """131,072 messages come back from the cloud as one JSON text; its parse is
    linear in the text (a parse that re-walked the list at each message took
    minutes at this size). Back while it loads, and the row again, share the
    one fetch, which stores the archive when it ends."""
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    import_whatsapp_transcript(
        run, made, answer_file, tmp_path / "WhatsApp Chat with Big Group.txt",
        (f"[3/25/24, 9:41:07 PM] {'Ann' if i % 2 else 'Bob'}: message number {i} of the big group\n"
         for i in range(LARGE_COUNT)))
    wait_for(lambda: len(uploads(stand_in)) == 1, timeout=60, what="the upload")
    assert uploads(stand_in)[0]["message_count"] == LARGE_COUNT
    run.session.find_element("id", "archive-list-back").click()
    wait_screen(run, "screen-chat-list")

    sign_out_and_in_to_the_archive_list(run, stand_in)
    wait_for(lambda: row_titles(run) == ["Big Group"], timeout=20, what="the archive's row")
    cloud_id = new_archive_rows(run)[0]
    fetch_path = f"/v1/archives/{cloud_id}"
    # The service answers slowly once: Back and the row again while it loads.
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": fetch_path, "action": "delay",
                        "delay_ms": 3000, "count": 1})
    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.text("archive-chat-status") == "Loading archive from cloud\u2026",
             what="the archive to load from the cloud")
    run.session.find_element("id", "archive-chat-back").click()
    wait_screen(run, "screen-archive-list")
    run.session.find_element("css selector", "[data-archive-row]").click()
    wait_screen(run, "screen-archive-chat")
    wait_for(lambda: run.has_element("archive-messages"), timeout=60, what="the large archive to open")
    assert "message number 0 of the big group" in run.text("archive-messages")
    run.screenshot("archive-large-opens-after-sign-in")
    fetches = [r for r in stand_in.requests("chat_api", fetch_path) if r["method"] == "GET"]
    assert len(fetches) == 1, "Back and reopen share the one fetch"
    assert run.close() == 0


def progress_text(run):
    return run.script("const e = document.getElementById('archive-import-progress-text');"
                      "return e ? e.textContent : null;")


def test_an_import_shows_its_count_and_cancel_lists_nothing(launch, home, stand_in, tmp_path):
    run = import_long_story(launch, home, stand_in, tmp_path)

    # Cancel is pressed in the same step that sees a count: a read between
    # the two could outlast what is left of the import on a fast machine.
    def cancelled_once_counted():
        return run.script("""
            const text = document.getElementById('archive-import-progress-text')?.textContent ?? '';
            const read = /^Importing\u2026 (\\d+) messages read$/.exec(text);
            if (!read || read[1] === '0') return null;
            document.getElementById('archive-import-cancel').click();
            return text;""")
    wait_for(cancelled_once_counted, timeout=60, what="the count of messages read")
    run.screenshot("archive-import-cancelling")
    wait_for(lambda: progress_text(run) is None, timeout=60, what="the import to stop")
    run.screenshot("archive-import-cancelled")
    assert run.has_element("screen-archive-import"), "the screen stays, the file still loaded"
    assert import_enabled(run)
    assert not run.has_element("archive-import-error")
    assert uploads(stand_in) == []
    assert b"Long Story" not in stored_values(home).get("app.chat.archives.whatsapp", b"")
    assert run.close() == 0
