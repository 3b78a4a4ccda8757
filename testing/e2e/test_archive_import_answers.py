"""The window answers while a 128 MiB WhatsApp transcript (the largest the
program reads) is read and imported, in the real program against the
stand-in: the page taps a guide tab every 150 ms from the moment the file is
chosen until the archive list shows, and each tap's answer (the tab turning,
a round trip through the native side) is timed in the page. No tap waits a
second: an import on the main thread would hold a tap for seconds, while a
loaded machine's scheduling alone stays far under that. The waits themselves,
against the 100 ms a tap should take, go to the artifacts'
archive-import-taps.json, which bench/README reads."""

import itertools
import json

from conftest import ARTIFACTS, wait_for
from test_archive_import import answer_with, choose, launch_with_chooser, open_import, row_titles
from test_first_screens import wait_screen

MIB = 1024 * 1024

# Taps the guide tab that is not selected (of the first two), waits for it
# to turn, and keeps each wait in window.__taps (ms) and when it began in
# window.__tapTimes. A tap still waiting when the import screen closes (its
# tab leaves the page) counts with its wait until then when that is already
# 100 ms, the time a tap should take.
TAPPER = """
window.__taps = [];
window.__tapTimes = [];
let waiting = null;
window.__tapper = setInterval(() => {
  if (waiting) return;
  const tabs = [...document.querySelectorAll('[data-archive-tab="0"], [data-archive-tab="1"]')];
  const tab = tabs.find(t => t.getAttribute('aria-selected') !== 'true');
  if (!tab) return;
  waiting = { tab, at: performance.now() };
  const seen = new MutationObserver(() => {
    if (!waiting) return;
    const gone = !document.contains(tab);
    if (!gone && tab.getAttribute('aria-selected') !== 'true') return;
    const waited = performance.now() - waiting.at;
    if (!gone || waited >= 100) {
      window.__taps.push(waited);
      window.__tapTimes.push(Math.round(waiting.at));
    }
    waiting = null;
    seen.disconnect();
  });
  seen.observe(tab, { attributes: true, attributeFilter: ['aria-selected'] });
  seen.observe(document.body, { childList: true, subtree: true });
  tab.click();
}, 150);
"""


def test_the_window_answers_each_tap_while_a_128_mib_transcript_imports(
        launch, home, stand_in, tmp_path):
    run, made, answer_file = launch_with_chooser(launch, home, stand_in, tmp_path)
    open_import(run, made, "whatsapp")

    transcript = tmp_path / "WhatsApp Chat with Long Story.txt"
    lines = b"".join(b"01/02/2024, 10:%02d - %s: a line of a very long story, told again\n"
                     % (minute, b"Ann" if minute % 3 else b"Bob") for minute in range(60))
    with open(transcript, "wb") as out:
        chunk = lines * 2_000
        while out.tell() + len(chunk) <= 128 * MIB:
            out.write(chunk)
        # The largest transcript the program reads: whole lines, then a
        # last one that ends on the limit.
        for line in itertools.cycle(lines.splitlines(keepends=True)):
            if 128 * MIB - out.tell() - len(line) < 100:
                break
            out.write(line)
        last = b"01/02/2024, 11:00 - Ann: and so on"
        out.write(last + b"." * (128 * MIB - out.tell() - len(last) - 1) + b"\n")
    assert transcript.stat().st_size == 128 * MIB

    run.script(TAPPER)
    answer_with(answer_file, transcript)
    choose(run)
    run.wait_element("archive-import-sender", timeout=120)
    read = run.script("return window.__taps.length;")
    read_at = run.script("return Math.round(performance.now());")
    run.session.find_element("id", "archive-import-submit").click()
    run.screenshot("archive-import-answers-while-importing")
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_titles(run) == ["Long Story"], timeout=180, what="the archive's row")
    run.script("clearInterval(window.__tapper);")
    taps = run.script("return window.__taps;")
    run.screenshot("archive-import-answers-done")

    assert read >= 3, f"only {read} taps while the file was read"
    assert len(taps) - read >= 3, f"only {len(taps) - read} taps while it was imported"
    times = run.script("return window.__tapTimes;")
    waits = sorted(taps)
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    (ARTIFACTS / "archive-import-taps.json").write_text(json.dumps({
        "taps": len(taps), "over_100_ms": sum(t >= 100 for t in taps),
        "p99_ms": round(waits[min(len(waits) - 1, len(waits) * 99 // 100)]), "max_ms": round(waits[-1]),
    }, indent=2))
    held = [(round(t), at) for t, at in zip(taps, times) if t >= 1000]
    assert not held, (f"{len(held)} of {len(taps)} taps waited a second or more (ms, when): {held[:10]}; "
                      f"the file was read by {read_at}, taps at {times}")
