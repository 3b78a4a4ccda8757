#!/usr/bin/python3
"""Wheel speed: a chat climbed by the wheel as a reader climbs it, beside a
plain page of the same rows.

The program signs in with a direct chat whose service holds ROWS messages
(the device the newest hundred, as after its first fetch) and opens it at its
newest message. Wheel notches go to the window as the X server sends a
mouse's (XTest button 4, one every 10 ms, the pointer over the list) until
the list shows its oldest message at its top. Beside it, in the same run and
on the same display, the plain page (wheel_plain_page.py): one window of the
program's size with one web view, painted under the program's own paint
policy on this machine (no GPU: compositing off and CPU painting, as
desktop_host/paint_mode.cpp chooses; then, since the program runs under
WebDriver here, with the program's still-window redraw, five 1-px paints a
second, that the host adds there), a list of the same number of static
rows at the program's row pitch where the program's list sits, climbed by the
same notches; scrolled as the program scrolls (the engine's animated wheel
steps off), and again with the engine's default animated steps, a second
floor.

The chat list the same way: an account of --list-chats direct chats (their
first pages in before the wheel turns), the Chats tab at its top with every
chat listed (the list draws the pages of rows around its place, spacers
standing for the rest), notches down (button 5) until it
shows its last row at its bottom; the plain page holds that many static rows
at the list's row pitch and is wheeled down alike. Where the page waits on
the program during each climb is reported too: each DOM event the program
listens for is a synchronous request, and the page's scroll waits for it.

Both sides time the climb in the page: from the first scroll event to the
one at the top, and the pixels moved up (rows landing above move the
program's list down; that is not climbing). Reported: px/s of each, the
program's over the plain page's (goal ≥ 0.8), the time to the top of 10,000
rows over that of 1,000 for each side, the program's over the plain page's
(goal ≤ 1.2), and the web process's CPU time per message climbed past.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_wheel.py build
"""

import argparse
import ast
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
NOTCH_S = 0.01
LIMIT_S = float(os.environ.get("BENCH_WHEEL_LIMIT_S", 900))

# The time the page waits on the program's event requests (each DOM event the
# program listens for is a synchronous request) while the wheel turns.
EVENT_WAITS = """
const waits = window.__wheelBenchEvents = {count: 0, ms: 0, names: {}};
const send = window.interpreter.sendEvent;
window.interpreter.sendEvent = (record) => {
  const start = performance.now();
  try { return send(record); } finally {
    waits.count++; waits.ms += performance.now() - start;
    waits.names[record.name] = (waits.names[record.name] || 0) + 1;
  }
};
"""

# The rows the chat list holds: those drawn and those its spacers stand for
# (it draws the pages around the reader's place).
HELD = """
const held = (l) => l.querySelectorAll('.chat-row').length
  + Array.from(l.querySelectorAll('[data-chat-list-spacer]')).reduce((n, s) => n + Number(s.dataset.rows || 0), 0);
"""

# The chat list at its end, or from there back to its top; how many rows it holds.
TO_THE_END = HELD + """
const list = document.getElementById('chat-list-scroll');
list.scrollTop = list.scrollTop + list.clientHeight >= list.scrollHeight - 1 ? 0 : list.scrollHeight;
return held(list);
"""

# The chat list, wheeled down from its top to its bottom.
PROGRAM_DESCENT = HELD + """
const list = document.getElementById('chat-list-scroll');
const chats = arguments[0];
const seen = window.__wheelBench = {first: null, seconds: null, climbed: 0, events: 0};
let last = list.scrollTop;
list.addEventListener('scroll', () => {
  const now = performance.now();
  if (seen.first === null) seen.first = now;
  if (seen.seconds === null) seen.events++;
  if (list.scrollTop > last) seen.climbed += list.scrollTop - last;
  last = list.scrollTop;
  if (seen.seconds === null && list.scrollTop + list.clientHeight >= list.scrollHeight - 1
      && held(list) >= chats)
    seen.seconds = (now - seen.first) / 1000;
}, {passive: true});
const rows = list.querySelectorAll('.chat-row');
const box = list.getBoundingClientRect();
return {pitch: (rows[rows.length - 1].getBoundingClientRect().bottom - rows[0].getBoundingClientRect().top)
          / (rows.length - 1 || 1), box: [box.left, box.top, box.width, box.height]};
"""

PROGRAM_CLIMB = """
const list = document.getElementById('chat-messages-scroll');
// Beside the climb: its scroll events, and the time the list sat at its top
// with older rows still to come (from the scroll that found it there to the
// next one, which the rows landing above bring).
const seen = window.__wheelBench = {first: null, seconds: null, climbed: 0, events: 0, topWait: 0};
let last = list.scrollTop;
let waitingSince = null;
list.addEventListener('scroll', () => {
  const now = performance.now();
  if (seen.first === null) seen.first = now;
  if (seen.seconds !== null) return;
  seen.events++;
  if (waitingSince !== null) seen.topWait += (now - waitingSince) / 1000;
  if (list.scrollTop < last) seen.climbed += last - list.scrollTop;
  last = list.scrollTop;
  const more = !!document.getElementById('chat-scroll-top-sentinel');
  waitingSince = list.scrollTop <= 0 && more ? now : null;
  if (list.scrollTop <= 0 && !more) seen.seconds = (now - seen.first) / 1000;
}, {passive: true});
const rows = list.querySelectorAll('[data-msg-id]');
const box = list.getBoundingClientRect();
return {pitch: (rows[rows.length - 1].getBoundingClientRect().bottom - rows[0].getBoundingClientRect().top)
          / (rows.length - 1 || 1), box: [box.left, box.top, box.width, box.height]};
"""


def still_redraw_script():
    """The host's still-window redraw (desktop_host/page_glue.cpp, kStillPageRepaint), which it adds to the
    program's page under WebDriver when the page is painted straight into the window: read from its source,
    so that the plain page runs the very script the program's page runs."""
    source = (REPO / "desktop_host" / "page_glue.cpp").read_text(encoding="utf-8")
    literal = re.search(r'kStillPageRepaint\s*=\s*((?:"(?:[^"\\]|\\.)*"\s*)+);', source)
    assert literal, "no kStillPageRepaint in desktop_host/page_glue.cpp"
    return "".join(ast.literal_eval(part) for part in re.findall(r'"(?:[^"\\]|\\.)*"', literal.group(1)))


def has_gpu():
    return any(p.name.startswith("renderD") for p in Path("/dev/dri").glob("*")) if Path("/dev/dri").is_dir() else False


def cpu_s(pids):
    total = 0
    for pid in pids:
        try:
            fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        except OSError:
            continue
        total += int(fields[11]) + int(fields[12])
    return total / os.sysconf("SC_CLK_TCK")


def children_web(pid):
    sys.path.insert(0, str(REPO / "testing" / "e2e"))
    from conftest import web_processes
    return web_processes(pid)


def wheel_until(wheel, done, up=True, limit_s=LIMIT_S):
    start = time.monotonic()
    while time.monotonic() - start < limit_s:
        wheel.steps(100, up=up, every_s=NOTCH_S)
        if done():
            return True
    return False


def recording(pids, into):
    """perf's record of the web process while the wheel turns, into `into` (none: no record)."""
    if not into or not pids:
        return None
    return subprocess.Popen(["perf", "record", "-q", "-F", "499", "-g", "-o", str(into), "-p", str(next(iter(pids)))],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def recorded(perf):
    if perf is not None:
        perf.send_signal(signal.SIGINT)
        perf.wait()


# A style sheet put into the program's page before the climb (--page-css):
# what the engine pays for a part of the rows, seen by leaving it out.
PAGE_CSS = """
const sheet = new CSSStyleSheet();
sheet.replaceSync(arguments[0]);
document.adoptedStyleSheets = [...document.adoptedStyleSheets, sheet];
"""


def wheeled(run, wheel, perf_into, script, *args, up):
    """The program's list wheeled until `script`'s watch (window.__wheelBench) finds it at its end. Returns
    the list's shape as `script` found it, whether the end was reached, and the web process's CPU seconds."""
    run.script(EVENT_WAITS)
    shape = run.script(script, *args)
    wheel.over(430, 920)
    left, top, width, height = shape["box"]
    wheel.point(left + width / 2, top + height / 2)
    web = children_web(run.process.pid)
    cpu0 = cpu_s(web)
    perf = recording(web, perf_into)
    reached = wheel_until(wheel, lambda: run.script("return window.__wheelBench.seconds !== null;"), up=up)
    cpu = cpu_s(web) - cpu0
    recorded(perf)
    return shape, reached, cpu


def program_climb(rows, wheel, perf_into=None, page_css=""):
    from conftest import PROGRAM, Run, StandIn, wait_for
    from test_chat_history_reach import open_chat_from_list, resting, seed_long_chat

    stand_in = StandIn()
    home = Path(tempfile.mkdtemp(prefix="bench-wheel-"))
    run = None
    try:
        seed_long_chat(stand_in, home, rows)
        run = Run(PROGRAM, home, f"bench-wheel-{rows}", env=stand_in.env).start()
        open_chat_from_list(run)
        placed = "const l = document.getElementById('chat-messages-scroll');" \
            "return !!l && l.getAttribute('data-initial-scrolled') === '1' && l.querySelectorAll('[data-msg-id]').length;"
        wait_for(lambda: run.script(placed), timeout=30, what="the chat at its newest message")
        if page_css:
            run.script(PAGE_CSS, page_css)
        resting(run, "return document.getElementById('chat-messages-scroll').scrollTop;")
        shape, reached, cpu = wheeled(run, wheel, perf_into, PROGRAM_CLIMB, up=True)
        seen = run.script("return window.__wheelBench;")
        assert reached, seen
        return {"seconds": seen["seconds"], "climbed": seen["climbed"], "cpu_s": cpu, "pitch": shape["pitch"],
                "box": shape["box"], "events": run.script("return window.__wheelBenchEvents;"),
                "scrolls": seen["events"], "top_wait_s": seen["topWait"]}
    finally:
        if run is not None:
            run.stop()
        stand_in.stop()
        shutil.rmtree(home, ignore_errors=True)


def program_list_descent(chats, wheel, perf_into=None, page_css=""):
    from conftest import PROGRAM, Run, StandIn, control, seed_store, session_value, wait_for
    from test_chat_history_reach import resting
    from test_chat_list import jwt_for
    from test_first_screens import click_tab, wait_screen

    stand_in = StandIn()
    home = Path(tempfile.mkdtemp(prefix="bench-wheel-list-"))
    account = "tavikaccountid100"
    run = None
    try:
        control(stand_in, "PUT", f"/state/large-account/{account}", {"chats": chats, "messages": 2 * chats})
        seed_store(home, {"tavikaccountid_session": session_value(account, jwt_for(account))})
        run = Run(PROGRAM, home, f"bench-wheel-list-{chats}", env=stand_in.env).start()
        wait_screen(run, "screen-home-feed")
        # The newest chats' first pages come after the start (the rest when a screen needs them): until their count
        # has been still for 5 s, and stored.
        fetched, still_since = -1, time.monotonic()
        while time.monotonic() - still_since < 5:
            count = len(stand_in.requests("chat_api", "/v1/messages"))
            if count != fetched:
                fetched, still_since = count, time.monotonic()
            time.sleep(0.5)
        click_tab(run, 1)
        wait_screen(run, "screen-chat-list")
        wait_for(lambda: run.script("return document.querySelectorAll('#chat-list-rows .chat-row').length > 20;"),
                 timeout=60, what="the list's rows")
        # Every row listed first (its count still for 5 s), back at the top.
        listed, still_since = -1, time.monotonic()
        while time.monotonic() - still_since < 5:
            count = run.script(TO_THE_END)
            if count != listed:
                listed, still_since = count, time.monotonic()
            time.sleep(0.2)
        if page_css:
            run.script(PAGE_CSS, page_css)
        run.script("document.getElementById('chat-list-scroll').scrollTop = 0;")
        resting(run, "return document.getElementById('chat-list-scroll').scrollTop;")
        shape, reached, cpu = wheeled(run, wheel, perf_into, PROGRAM_DESCENT, listed, up=False)
        seen = run.script("return window.__wheelBench;")
        assert reached, (seen, run.script(
            "const l = document.getElementById('chat-list-scroll');"
            "return [l.scrollTop, l.clientHeight, l.scrollHeight, l.querySelectorAll('.chat-row').length];"))
        return {"seconds": seen["seconds"], "climbed": seen["climbed"], "cpu_s": cpu, "pitch": shape["pitch"],
                "box": shape["box"], "events": run.script("return window.__wheelBenchEvents;"), "rows": listed,
                "scrolls": seen["events"]}
    finally:
        if run is not None:
            run.stop()
        stand_in.stop()
        shutil.rmtree(home, ignore_errors=True)


def plain_climb(rows, pitch, box, wheel, up=True, smooth=False):
    """The plain page's climb; `smooth`: with the engine's animated wheel
    steps (its default), which the program turns off."""
    env = dict(os.environ)
    gpu = has_gpu()
    # The program's choice (desktop_host/paint_mode.cpp): the environment's when it names one, else
    # compositing on a GPU and none without.
    chosen = os.environ.get("TAVIK_WEB_COMPOSITING")
    compositing = chosen if chosen in ("never", "engine") else "engine" if gpu else "never"
    if not gpu:
        env["WEBKIT_SKIA_ENABLE_CPU_RENDERING"] = "1"
    redraw = None
    if compositing == "never":
        # Painted straight into the window, the program under WebDriver redraws a pixel five times a second:
        # so does the plain page.
        redraw = tempfile.NamedTemporaryFile("w", suffix=".js", encoding="utf-8")
        redraw.write(still_redraw_script())
        redraw.flush()
    page = subprocess.Popen(
        ["/usr/bin/python3", str(REPO / "bench" / "wheel_plain_page.py"), "--rows", str(rows), "--pitch", str(pitch),
         "--top", str(box[1]), "--height", str(box[3]), "--compositing", compositing]
        + ([] if up else ["--down"]) + ([] if smooth else ["--no-smooth"])
        + (["--script", redraw.name] if redraw else []),
        stdout=subprocess.PIPE, text=True, env=env)
    try:
        assert page.stdout.readline().strip() == "ready"
        wheel.over(430, 920)
        wheel.point(box[0] + box[2] / 2, box[1] + box[3] / 2)
        web = children_web(page.pid)
        cpu0 = cpu_s(web)
        wheel_until(wheel, lambda: page.poll() is not None, up=up)
        cpu = cpu_s(web) - cpu0
        result = json.loads(page.stdout.readline())
        result["cpu_s"] = cpu
        return result
    finally:
        page.kill()
        page.wait()
        if redraw:
            redraw.close()


def waited(ours):
    events = ours["events"]
    return f"event requests {events['count']} ({events['names']}), {events['ms'] / 1000:.2f} s waited on"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--sizes", default="1000,10000", help="messages in the chat climbed, one climb each")
    parser.add_argument("--perf", type=Path, metavar="FOLDER",
                        help="record the program's web process with perf during each climb, into FOLDER")
    parser.add_argument("--page-css", default="", metavar="CSS",
                        help="a style sheet put into the program's page before each climb (to see what a part"
                        " of the rows costs by leaving it out)")
    parser.add_argument("--list-chats", type=int, default=1000, help="chats in the list wheeled down (0: none)")
    args = parser.parse_args()
    if args.perf:
        args.perf.mkdir(parents=True, exist_ok=True)
    os.environ["TAVIK_BUILD_DIR"] = str(args.build.resolve())
    os.environ.setdefault("TAVIK_E2E_ARTIFACTS", str(args.build.resolve() / "bench-artifacts"))
    sys.path.insert(0, str(REPO / "testing" / "e2e"))
    from x_wheel import Wheel

    wheel = Wheel()
    sizes = [int(s) for s in args.sizes.split(",") if s]
    # Each climb: (the program's, the plain page's as the program scrolls, the plain page's smooth).
    results = {}

    def speed(side):
        return side["climbed"] / side["seconds"]

    def climb(key, ours, items, up):
        plain = plain_climb(ours.get("rows", items), ours["pitch"], ours["box"], wheel, up=up)
        smooth = plain_climb(ours.get("rows", items), ours["pitch"], ours["box"], wheel, up=up, smooth=True)
        results.setdefault(key, []).append((ours, plain, smooth))
        per = ours.get("rows", items)
        print(f"round {len(results[key])}, {key} (pitch {ours['pitch']:.2f} px): "
              f"program {speed(ours):.0f} px/s in {ours['seconds']:.1f} s, "
              f"plain page {speed(plain):.0f} px/s in {plain['seconds']:.1f} s, "
              f"smooth {speed(smooth):.0f} px/s in {smooth['seconds']:.1f} s; "
              f"web process CPU per row: program {1000 * ours['cpu_s'] / per:.2f} ms, "
              f"plain {1000 * plain['cpu_s'] / per:.2f} ms, smooth {1000 * smooth['cpu_s'] / per:.2f} ms; "
              f"{waited(ours)}; scroll events: program {ours['scrolls']}"
              + (f" ({ours['top_wait_s']:.1f} s at the top waiting for rows)" if "top_wait_s" in ours else "")
              + f", plain {plain['scrolls']}, smooth {smooth['scrolls']}; load {os.getloadavg()[0]:.1f}", flush=True)

    try:
        for round_ in range(args.rounds):
            for rows in sizes:
                ours = program_climb(rows, wheel, args.perf and args.perf / f"chat-{rows}-{round_ + 1}.data",
                                     args.page_css)
                climb(f"a chat of {rows}", ours, rows, up=True)
            if args.list_chats:
                ours = program_list_descent(
                    args.list_chats, wheel, args.perf and args.perf / f"list-{args.list_chats}-{round_ + 1}.data",
                    args.page_css)
                climb("the chat list", ours, ours["rows"], up=False)
    finally:
        wheel.close()

    def med(values):
        return statistics.median(values)

    for key, climbs in results.items():
        over = med([speed(o) / speed(p) for o, p, _ in climbs])
        over_smooth = med([speed(o) / speed(m) for o, _, m in climbs])
        print(f"{key}: program px/s over the plain page's, median of rounds: {over:.2f}; over the smooth plain "
              f"page's: {over_smooth:.2f} (goal >= 0.8)")
    if len(sizes) == 2:
        small, large = (results[f"a chat of {n}"] for n in sizes)
        for i, name in ((0, "program"), (1, "plain page"), (2, "smooth plain page")):
            ratio = med([c[i]["seconds"] for c in large]) / med([c[i]["seconds"] for c in small])
            print(f"top of {sizes[1]} over top of {sizes[0]}: {name} {ratio:.2f}x")
        ours = med([c[0]["seconds"] for c in large]) / med([c[0]["seconds"] for c in small])
        plain = med([c[1]["seconds"] for c in large]) / med([c[1]["seconds"] for c in small])
        print(f"program over the plain page: {ours / plain:.2f} (goal <= 1.2)")


if __name__ == "__main__":
    main()
