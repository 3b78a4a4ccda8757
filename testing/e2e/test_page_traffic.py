"""DOM events reaching native handlers as typed data, scripts that C++ runs
in the page, and element queries, through the fixture program's probes."""

import json

from selenium.webdriver.common.by import By

from conftest import FIXTURE, wait_for


def started(launch):
    run = launch(FIXTURE)
    run.wait_text("counter", "Clicked 0")
    return run


def run_script(run, source):
    """Hands `source` to the native side as typed text, runs it from C++, returns the outcome."""
    run.script(
        "const t = document.getElementById('script-source');"
        "t.value = arguments[0];"
        "t.dispatchEvent(new InputEvent('input', { bubbles: true }));",
        source,
    )
    run.session.find_element(By.ID, "script-run").click()
    wait_for(lambda: run.text("script-outcome") not in ("running", "none"), what="the script's outcome")
    return run.text("script-outcome")


def test_typed_text_reaches_the_input_handler_and_a_prevented_key_stays_out(launch):
    run = started(launch)
    run.script(
        "window.__keys = [];"
        "document.getElementById('typing').addEventListener('keydown', (e) => window.__keys.push([e.key, e.defaultPrevented]));"
    )
    field = run.session.find_element(By.ID, "typing")
    field.send_keys("hello")
    run.wait_text("typed", "Typed: hello")
    # The native keydown handler cancels "x": the page never inserts it.
    field.send_keys(" xox")
    run.wait_text("typed", "Typed: hello o")
    assert field.get_property("value") == "hello o"
    keys = run.script("return window.__keys;")
    assert ["x", True] in keys and ["o", False] in keys


def test_a_long_text_reaches_the_input_handler_whole(launch):
    # Past 2 kB the record leaves the header for the request's body.
    run = started(launch)
    cases = ["short é", "é😀" * 700 + "end", "x" * 200000]
    for text in cases:
        run.script(
            "const t = document.getElementById('typing');"
            "t.value = arguments[0];"
            "t.dispatchEvent(new InputEvent('input', { bubbles: true }));",
            text,
        )
        run.wait_text("typed", "Typed: " + text)
    run.session.find_element(By.ID, "counter").click()
    run.wait_text("counter", "Clicked 1")


def test_a_batch_applied_inside_another_leaves_the_outer_ones_bytes_alone(launch):
    # The page decodes batches into one kept array; a batch applied while
    # another is being read must not decode into it.
    run = started(launch)
    run.script(
        "const interpreter = window.interpreter;"
        "const apply = interpreter.run_from_bytes.bind(interpreter);"
        "let nested = false;"
        "interpreter.run_from_bytes = function (bytes) {"
        "  if (!nested) { nested = true; window.applyNativeEdits('AA==', 4294967296); }"
        "  return apply(bytes);"
        "};"
    )
    run.session.find_element(By.ID, "counter").click()
    run.wait_text("counter", "Clicked 1")
    assert "failed in the page" not in run.log_text()


def test_a_script_started_from_cpp_trades_values_with_the_page_both_ways(launch):
    run = started(launch)
    run.session.find_element(By.ID, "exchange").click()
    run.wait_text("exchange-outcome", "Veltra app|2|4|6|sum 6")
    assert "Query error" not in run.log_text()


def test_script_results_and_failures_come_back_as_the_page_made_them(launch):
    run = started(launch)
    tricky = "A\x001 \"both\" 'quotes' \\ back\nslash é😀\u0301"
    cases = [
        ("return 1 + 1;", "ok 2"),
        ("veltra.send(1);", "ok null"),
        ("return () => 1;", "ok null"),
        # Quotes, backslashes, line breaks, NUL before a digit and non-ASCII
        # text reach the page exactly.
        ("return " + json.dumps(tricky) + ";", "ok " + json.dumps(tricky, ensure_ascii=False, separators=(",", ":"))),
        ("return '" + "\x00" + "7'.charCodeAt(0) + '/' + '\x007'.length;", 'ok "0/2"'),
        ("throw new Error('no');", 'error Error receiving query result: "Error running JS: Error: no"'),
    ]
    for source, expected in cases:
        assert run_script(run, source) == expected, source
    invalid = run_script(run, "return (;")
    assert invalid.startswith('error Error receiving query result: "Invalid JS: SyntaxError'), invalid


def test_a_reload_fails_the_queries_of_the_old_page(launch):
    run = started(launch)
    run.script(
        "const t = document.getElementById('script-source');"
        "t.value = 'return await veltra.recv();';"
        "t.dispatchEvent(new InputEvent('input', { bubbles: true }));"
    )
    run.session.find_element(By.ID, "script-run").click()
    run.wait_text("script-outcome", "running")
    run.session.refresh()
    run.wait_text("script-outcome", "error Error receiving query result: oneshot canceled")
    # The new page answers new queries.
    assert run_script(run, "return 'again';") == 'ok "again"'


def test_an_elements_rectangle_and_scroll_position_read_back_as_set(launch):
    run = started(launch)
    box = "document.getElementById('scroll-box')"
    run.script(box + ".scrollTop = 50;")
    run.session.find_element(By.ID, "measure").click()
    size = run.script("const b = " + box + "; return [b.scrollWidth, b.scrollHeight];")
    run.wait_text("measure-outcome", f"rect 220,700,200,100 scroll 0,50 size {size[0]},{size[1]}")

    run.session.find_element(By.ID, "scroll-down").click()
    run.wait_text("measure-outcome", f"rect 220,700,200,100 scroll 0,120 size {size[0]},{size[1]}")
    assert run.script("return " + box + ".scrollTop;") == 120

    run.session.find_element(By.ID, "focus-typing").click()
    wait_for(lambda: run.script("return document.activeElement.id;") == "typing", what="the input to take focus")
    run.screenshot("page-probes")


def test_events_that_do_not_bubble_reach_the_handler_of_their_target_only(launch):
    run = started(launch)
    run.wait_text("non-bubbling-seen", "scrolls none blurs 0")
    # The input inside the listening element loses focus: its blur is not the element's.
    run.script("const i = document.getElementById('inside-blur-probe'); i.focus(); i.blur();")
    run.script("document.getElementById('scroll-probe').scrollTop = 100;")
    run.wait_text("non-bubbling-seen", "scrolls some blurs 0")
    run.script("const p = document.getElementById('blur-probe'); p.focus(); p.blur();")
    run.wait_text("non-bubbling-seen", "scrolls some blurs 1")
