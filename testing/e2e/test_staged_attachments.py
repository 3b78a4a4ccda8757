"""Picked files staged in the web engine: the fixture's staging controls
open the engine's chooser, which the test answer file
(TAVIK_TEST_FILE_CHOOSER) answers in place of the user; the staged files
are the engine's own and outlive the program."""

import hashlib
import json

from selenium.webdriver.remote.file_detector import UselessFileDetector

from conftest import FIXTURE, wait_for

# Every staged blob's SHA-256 by id, read in the page from the staging store.
READ_STAGED = """
const done = arguments[arguments.length - 1];
const request = indexedDB.open("app-chat-attach-raw", 1);
request.onerror = () => done({ error: "open failed" });
request.onsuccess = async () => {
  const db = request.result;
  const store = db.transaction("raw").objectStore("raw");
  const keys = store.getAllKeys();
  const values = store.getAll();
  values.onsuccess = async () => {
    const out = {};
    for (let i = 0; i < keys.result.length; i++) {
      const blob = values.result[i];
      const digest = await crypto.subtle.digest("SHA-256", await blob.arrayBuffer());
      out[keys.result[i]] = {
        sha256: Array.from(new Uint8Array(digest), (b) => b.toString(16).padStart(2, "0")).join(""),
        name: blob.name,
        type: blob.type,
      };
    }
    db.close();
    done(out);
  };
};
"""


def make_file(folder, name, size, seed):
    path = folder / name
    path.write_bytes(bytes((seed * 31 + i * 7) % 256 for i in range(size)))
    return path


def answer_with(answer_file, answer):
    answer_file.write_text(json.dumps(answer))


def staged(run, button):
    """Clicks a staging control and returns its answer once there is one."""
    before = int(run.text("staged-count"))
    run.session.find_element("id", button).click()
    run.wait_text("staged-count", str(before + 1), timeout=20)
    return run.text("staged-answer")


def records(answer):
    assert answer.startswith("staged "), answer
    return [entry.split("|") for entry in answer[len("staged ") :].split(";")]


def start(launch, answer_file):
    run = launch(FIXTURE, env={"TAVIK_TEST_FILE_CHOOSER": str(answer_file)})
    run.wait_element("stage-files")
    return run


def input_files(run, element_id):
    return run.script("return document.getElementById(arguments[0]).files.length;", element_id)


def test_files_chosen_in_a_page_input_are_staged_and_read_back_after_a_restart(launch, tmp_path):
    files = [make_file(tmp_path, "first.png", 70_000, 1), make_file(tmp_path, "second.png", 1_234, 2)]
    first = start(launch, tmp_path / "unused.json")
    assert staged(first, "stage-image") == "failed cancelled", "nothing chosen yet"

    # The web engine's own file objects: WebDriver fills the input as its chooser would.
    # The files are local: nothing to upload to the driver.
    first.session.file_detector = UselessFileDetector()
    first.session.find_element("id", "stage-image-input").send_keys("\n".join(str(f) for f in files))
    wait_for(lambda: input_files(first, "stage-image-input") == 2, what="the chosen files in the input")
    picked = records(staged(first, "stage-image"))
    assert [r[1:] for r in picked] == [
        ["image/png", "first.png", "70000", "preview"],
        ["image/png", "second.png", "1234", "preview"],
    ]
    ids = [r[0] for r in picked]
    assert all(len(i) == 32 and all(c in "0123456789abcdef" for c in i) for i in ids)
    assert ids[0] != ids[1]
    assert first.script("return document.getElementById('stage-image-input').value;") == ""
    first.screenshot("staged_attachments_two_files")
    assert first.close() == 0

    second = start(launch, tmp_path / "unused.json")
    stored = second.session.execute_async_script(READ_STAGED)
    assert sorted(stored) == sorted(ids)
    for staged_id, path in zip(ids, files):
        assert stored[staged_id]["sha256"] == hashlib.sha256(path.read_bytes()).hexdigest()
        assert stored[staged_id]["name"] == path.name
        assert stored[staged_id]["type"] == "image/png"
    assert second.close() == 0


def test_a_closed_chooser_answers_cancelled(launch, tmp_path):
    # Under WebDriver the engine hands its chooser to the automation session,
    # which closes it at once when no files wait for it.
    run = start(launch, tmp_path / "unused.json")
    assert staged(run, "stage-files") == "failed cancelled"
    # The chooser's cancel answered, not the focus fallback (which removes the input).
    assert run.script("return document.querySelectorAll('body > input[type=file]').length;") == 1
    assert run.close() == 0


def test_the_test_answer_stands_in_for_the_hosts_panel(launch, tmp_path):
    photo = make_file(tmp_path, "group.png", 5_000, 3)
    answer_file = tmp_path / "chooser.json"
    run = start(launch, answer_file)

    answer_with(answer_file, {"files": [str(photo)]})
    run.session.find_element("id", "choose-panel").click()
    run.wait_text("panel-picks", "[group.png]")
    answer_with(answer_file, {"cancel": True})
    run.session.find_element("id", "choose-panel").click()
    run.wait_text("panel-picks", "[group.png][]")
    run.screenshot("staged_attachments_panel_answers")
    assert run.close() == 0
