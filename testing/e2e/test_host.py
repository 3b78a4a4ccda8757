"""The host end to end: the real program and the fixture program in WebKit."""

import subprocess
import time

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from conftest import FIXTURE, PROGRAM, wait_for


def page_state(run):
    return run.script("return [document.readyState, document.visibilityState];")


def test_program_shows_its_window_after_initialize_and_exits_0_on_close(launch):
    run = launch(PROGRAM)
    run.wait_element("screen-sign-in")
    assert page_state(run) == ["complete", "visible"]
    assert run.script("return document.title;") == "Veltra app"
    rect = run.session.get_window_rect()
    assert (rect["width"], rect["height"]) == (430, 920)
    assert run.script("return [window.innerWidth, window.innerHeight];") == [430, 920]
    run.screenshot("tavik-chat-window")
    assert run.close() == 0


def test_window_stays_hidden_until_the_page_reports_initialize(launch):
    # A mount element the page lacks: the page loads but never says "initialize".
    run = launch(FIXTURE, "--mount-element-id=nowhere")
    wait_for(lambda: page_state(run)[0] == "complete", what="the page to load")
    time.sleep(1.0)
    assert page_state(run) == ["complete", "hidden"]
    assert run.script("return document.getElementById('main').childElementCount;") == 0


def test_click_runs_a_native_handler_and_the_render_reaches_the_page(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    # The "mounted" event went out while the first batch was being applied.
    run.wait_text("mounted", "Mounted 1")
    counter = run.session.find_element(By.ID, "counter")
    counter.click()
    run.wait_text("counter", "Clicked 1")
    counter.click()
    counter.click()
    run.wait_text("counter", "Clicked 3")


def test_a_batch_too_large_for_a_header_reaches_the_page(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    run.session.find_element(By.ID, "big-batch").click()
    wait_for(
        lambda: run.script("return document.getElementById('big-text')?.textContent.length;") == 900000,
        what="the large batch applied",
    )
    run.session.find_element(By.ID, "counter").click()
    run.wait_text("counter", "Clicked 1")


def test_a_native_prevent_default_cancels_the_link(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    run.script(
        "window.__outcome = null;"
        "window.addEventListener('click', (e) => { window.__outcome = e.defaultPrevented; });"
    )
    run.session.find_element(By.ID, "guarded-link").click()
    assert wait_for(lambda: run.script("return window.__outcome;") is not None) is not None
    assert run.script("return window.__outcome;") is True
    assert run.script("return location.href;") == "veltra://index.html/"


def test_the_file_viewers_pdf_page_shows_in_a_frame_but_never_in_the_window(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    page = "veltra://pdf-viewer/viewer.html?file=https%3A%2F%2Fexample.invalid%2Fr.pdf"
    # In a frame it loads (and, with no file to fetch, says so), on an origin
    # of its own: the window's page cannot reach into it, nor it into the window.
    run.script("const f = document.createElement('iframe'); f.id = 'pdf-frame'; f.src = arguments[0];"
               "document.body.appendChild(f);", page)
    frame = run.session.find_element("id", "pdf-frame")
    run.session.switch_to.frame(frame)
    wait_for(lambda: run.script("return !!document.querySelector('[data-pdf-message]');"), timeout=20,
             what="the PDF page in a frame")
    assert run.script("return location.origin;") == "veltra://pdf-viewer"
    assert run.script("try { return !!parent.document; } catch (e) { return 'refused'; }") == "refused"
    assert run.script("try { return typeof parent.ipc; } catch (e) { return 'refused'; }") in ("refused", "undefined")
    run.session.switch_to.default_content()
    assert run.script("return document.getElementById('pdf-frame').contentDocument;") is None
    # The page on the window's own origin no longer loads in a frame.
    run.script("const f = document.createElement('iframe'); f.id = 'old-frame';"
               "f.src = '/pdfjs/viewer.html?file=https%3A%2F%2Fexample.invalid%2Fr.pdf'; document.body.appendChild(f);")
    time.sleep(2)
    assert not run.script("const d = document.getElementById('old-frame').contentDocument;"
                          "return !!(d && d.querySelector('[data-pdf-message]'));")
    # The window itself keeps its page.
    run.script("location.href = arguments[0];", page)
    time.sleep(2)
    assert run.script("return location.href;") == "veltra://index.html/"
    run.wait_text("counter", "Clicked 0")


def test_a_batch_that_fails_in_the_page_does_not_freeze_the_window(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    run.script(
        "const original = window.interpreter.run_from_bytes.bind(window.interpreter);"
        "window.interpreter.run_from_bytes = function () {"
        "  window.interpreter.run_from_bytes = original;"
        "  throw new Error('broken on purpose');"
        "};"
    )
    counter = run.session.find_element(By.ID, "counter")
    counter.click()  # its batch throws
    time.sleep(0.3)
    assert run.text("counter") == "Clicked 0"
    counter.click()  # the window still renders
    run.wait_text("counter", "Clicked 2")
    # The page acknowledged the broken batch and said why.
    wait_for(lambda: "failed in the page: Error: broken on purpose" in run.log_text(), what="the logged error")


def mapped_windows():
    tree = subprocess.run(["xwininfo", "-root", "-children"], capture_output=True, text=True, check=True).stdout
    return {line.split()[0] for line in tree.splitlines() if line.strip().startswith("0x")}


def test_right_click_opens_no_context_menu(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    run.script(
        "window.__menu = [];"
        "window.addEventListener('contextmenu', (e) => window.__menu.push(e.defaultPrevented));"
    )
    before = mapped_windows()
    ActionChains(run.session).context_click(run.session.find_element(By.ID, "mounted")).perform()
    wait_for(lambda: run.script("return window.__menu.length;") == 1, what="the contextmenu event")
    assert run.script("return window.__menu;") == [True]
    time.sleep(0.5)
    # A window of an earlier test's program may still be going away; a menu
    # would be a window that was not there before.
    assert mapped_windows() - before == set()
    # No menu holds the pointer: a left click still reaches the page.
    run.session.find_element(By.ID, "counter").click()
    run.wait_text("counter", "Clicked 1")


INDEXED_DB_WRITE = """
const done = arguments[arguments.length - 1];
const open = indexedDB.open("e2e-survives", 1);
open.onupgradeneeded = () => open.result.createObjectStore("kv");
open.onerror = () => done("open failed");
open.onsuccess = () => {
  const tx = open.result.transaction("kv", "readwrite");
  tx.objectStore("kv").put(arguments[0], "greeting");
  tx.oncomplete = () => { open.result.close(); done("ok"); };
  tx.onerror = () => done("write failed");
};
"""

INDEXED_DB_READ = """
const done = arguments[arguments.length - 1];
const open = indexedDB.open("e2e-survives", 1);
open.onupgradeneeded = () => open.result.createObjectStore("kv");
open.onerror = () => done(null);
open.onsuccess = () => {
  const request = open.result.transaction("kv").objectStore("kv").get("greeting");
  request.onsuccess = () => { open.result.close(); done(request.result === undefined ? null : request.result); };
  request.onerror = () => done(null);
};
"""


def test_indexeddb_data_survives_a_restart(launch):
    first = launch(PROGRAM)
    first.wait_element("screen-sign-in")
    assert first.session.execute_async_script(INDEXED_DB_WRITE, "kept across runs") == "ok"
    assert first.close() == 0

    second = launch(PROGRAM)
    second.wait_element("screen-sign-in")
    assert second.session.execute_async_script(INDEXED_DB_READ) == "kept across runs"
