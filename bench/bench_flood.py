#!/usr/bin/python3
"""WebDriver answers of three windows while a flood of messages arrives:
two programs signed in to one account, one on the chat list and one with
the flooded chat open, beside a third signed in to another account that no
frame reaches (the quiet window, the baseline under the same machine load).

The stand-in sends `--rate` Message frames a second for `--seconds` seconds
to the two sessions of the flooded account, nine in ten into one direct chat
and the rest spread over its other direct chats. Meanwhile each window
answers one small script after another (a look at the chat list's rows, or
at the open chat's newest message), each timed from the harness's side:
what a user or a test waits for when the window is asked something. At the
end the chat-list window must show the flood's last message as its row's
preview, and the open chat as its newest row.

Beside the answers, the programs' HTTPS requests to the stand-in during the
flood and over `--rest-seconds` of rest after it: how many new connections
and how many full TLS handshakes (those that resumed no earlier session)
they took per 100 requests, read from the stand-in's record of each
request's connection.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_flood.py build
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]
FLOODED = "tavikaccountid5"
QUIET = "tavikaccountid6"
# Frames go out in batches this far apart: a control call per frame would
# cost the stand-in more than the frames themselves.
BATCH_S = 0.05
# Between two asks of one window; the asks themselves are timed.
ASK_GAP_S = 0.1

LIST_ASK = "return document.querySelectorAll('#chat-list-rows .chat-row').length;"
CHAT_ASK = "const el = document.getElementById('chat-messages-scroll'); return el ? el.childElementCount : 0;"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--rate", type=int, default=200, help="frames a second")
    parser.add_argument("--seconds", type=float, default=60.0)
    parser.add_argument("--profile", type=Path, help="perf record one window's program into this file")
    parser.add_argument("--profile-window", choices=("list", "open"), default="list")
    parser.add_argument("--rest-seconds", type=float, default=120.0,
                        help="after the flood has shown, the three windows at rest this long")
    args = parser.parse_args()
    os.environ["TAVIK_BUILD_DIR"] = str(args.build.resolve())
    os.environ.setdefault("TAVIK_E2E_ARTIFACTS", str(args.build.resolve() / "bench-artifacts"))
    sys.path.insert(0, str(REPO / "testing" / "e2e"))
    from conftest import PROGRAM, PrivateBus, Run, StandIn, control, seed_store, session_value, wait_for  # noqa: E402
    from test_chat_list import SNOWFLAKE_EPOCH_MS, jwt_for as jwt, open_chats  # noqa: E402
    from bench_chat_list_frames import percentile  # noqa: E402
    from test_first_screens import wait_screen  # noqa: E402

    stand_in = StandIn()
    homes = []
    runs = {}
    buses = []
    try:
        made = control(stand_in, "PUT", f"/state/demo-account/{FLOODED}")
        quiet_made = control(stand_in, "PUT", f"/state/demo-account/{QUIET}")
        for name, account in (("list", FLOODED), ("open", FLOODED), ("quiet", QUIET)):
            home = Path(tempfile.mkdtemp(prefix=f"bench-flood-{name}-"))
            homes.append(home)
            seed_store(home, {"tavikaccountid_session": session_value(account, jwt(account))})
            # The single-instance claim is made on the session bus: each
            # program has a bus of its own.
            buses.append(PrivateBus())
            env = dict(stand_in.env, DBUS_SESSION_BUS_ADDRESS=buses[-1].address)
            run = Run(PROGRAM, home, f"bench-flood-{name}", [], env).start()
            runs[name] = run
            wait_screen(run, "screen-home-feed")
            open_chats(run, quiet_made if account == QUIET else made)

        dms = list(reversed(made["dms"]))  # newest first
        flooded = dms[0]
        others = dms[1:]
        # A keystroke in a chat opens the realtime channel of a program that
        # has sent nothing yet; the open window keeps the flooded chat open.
        for name, chat in (("list", others[0]), ("open", flooded), ("quiet", quiet_made["dms"][0])):
            run = runs[name]
            run.session.find_element("css selector", f".chat-row[data-chat-id='{chat['chat_id']}']").click()
            wait_screen(run, "screen-chat")
            run.session.find_element("id", "chat-composer-input").send_keys("x")
        wait_for(lambda: sum(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]) >= 3,
                 timeout=30, what="three realtime sessions")
        for name in ("list", "quiet"):
            runs[name].session.find_element("css selector", "#chat-back").click()
            wait_screen(runs[name], "screen-chat-list")
        token = jwt(FLOODED)
        targets = [s["session"] for s in control(stand_in, "GET", "/realtime")["sessions"]
                   if s["open"] and s["access_token"] == token]
        assert len(targets) == 2, targets

        asks = {"list": LIST_ASK, "open": CHAT_ASK, "quiet": LIST_ASK}
        times = {name: [] for name in runs}
        asked_at = {name: [] for name in runs}
        stop = threading.Event()

        def ask(name):
            run = runs[name]
            while not stop.is_set():
                started = time.monotonic()
                run.script(asks[name])
                times[name].append((time.monotonic() - started) * 1000)
                asked_at[name].append(started)
                time.sleep(ASK_GAP_S)

        askers = [threading.Thread(target=ask, args=(name,), daemon=True) for name in runs]
        for t in askers:
            t.start()

        profiler = None
        if args.profile:
            profiler = subprocess.Popen(["perf", "record", "-F", "199", "--call-graph", "dwarf,16384", "-o", str(args.profile),
                                         "-p", str(runs[args.profile_window].process.pid)], stdout=subprocess.DEVNULL)
        per_batch = max(1, round(args.rate * BATCH_S))
        sent = 0
        last_body = ""
        started = time.monotonic()
        flood_started = started
        flood_window = [time.time()]
        while (elapsed := time.monotonic() - started) < args.seconds:
            frames = []
            for _ in range(per_batch):
                chat = flooded if sent % 10 != 9 else others[(sent // 10) % len(others)]
                ms = int(time.time() * 1000)
                body = f"flood {sent}"
                if chat is flooded:
                    last_body = body
                frames.append({"message": {"channelId": chat["chat_id"], "authorId": chat["peer"],
                                           "authorSlug": "peer", "body": body,
                                           "messageId": str(((ms - SNOWFLAKE_EPOCH_MS) << 22) | (sent & 0x3FFFFF))}})
                sent += 1
            for session in targets:
                control(stand_in, "POST", "/realtime/send", {"frames": frames, "session": session})
            wait = started + (sent / per_batch) * BATCH_S - time.monotonic()
            if wait > 0:
                time.sleep(wait)
        flood_s = time.monotonic() - started
        flood_window.append(time.time())
        if profiler is not None:
            profiler.send_signal(signal.SIGINT)
            profiler.wait(timeout=60)
        stop.set()
        for t in askers:
            t.join(timeout=120)

        def preview():
            return runs["list"].script(
                "const r = document.querySelector(`.chat-row[data-chat-id='${arguments[0]}'] .chat-row-preview`);"
                " return r ? r.textContent : '';", flooded["chat_id"])

        settled = time.monotonic()
        wait_for(lambda: last_body in preview(), timeout=120, what="the flood's last message on the list")
        settle_s = time.monotonic() - settled

        def newest_row():
            return runs["open"].script(
                "const el = document.getElementById('chat-messages-scroll');"
                " return el && el.lastElementChild ? el.lastElementChild.textContent : '';")

        wait_for(lambda: last_body in newest_row(), timeout=120, what="the flood's last message in the open chat")
        open_settle_s = time.monotonic() - settled
        runs["list"].screenshot("bench-flood-list")
        runs["open"].screenshot("bench-flood-open")
        rest_started = time.time()
        time.sleep(args.rest_seconds)
        rest_window = (rest_started, time.time())
        recorded = control(stand_in, "GET", "/requests")["requests"]
    finally:
        for run in runs.values():
            run.stop()
        stand_in.stop()
        for bus in buses:
            bus.stop()
        for home in homes:
            shutil.rmtree(home, ignore_errors=True)

    print(f"{sent} Message frames in {flood_s:.1f} s ({sent / flood_s:.0f} a second) to each of two windows,"
          f" nine in ten into one chat; load average {os.getloadavg()[0]:.1f}")
    for name, label in (("list", "chat list"), ("open", "open chat"), ("quiet", "quiet window")):
        t = times[name]
        print(f"  {label:12s} {len(t):4d} answers  p50 {percentile(t, 0.5):7.1f} ms  p99 {percentile(t, 0.99):7.1f} ms"
              f"  max {max(t):7.1f} ms")
    # The flooded chat grows all along: its answers in the flood's last third
    # beside those in its first show whether a message costs more as it grows.
    print("  p99 in the flood's first and last third (ms):")
    for name, label in (("list", "chat list"), ("open", "open chat"), ("quiet", "quiet window")):
        thirds = [[t for t, at in zip(times[name], asked_at[name])
                   if lo <= (at - flood_started) / flood_s < hi] for lo, hi in ((0, 1 / 3), (2 / 3, 1))]
        print(f"    {label:12s} {percentile(thirds[0], 0.99):7.1f} -> {percentile(thirds[1], 0.99):7.1f}")
    print(f"  the flood's last message showed {settle_s:.2f} s after it ended on the list,"
          f" {open_settle_s:.2f} s in the open chat")
    p99 = max(percentile(times["list"], 0.99), percentile(times["open"], 0.99))
    print(f"  p99 under 100 ms on the chat list and in the open chat: {'yes' if p99 < 100 else 'no'}")
    print("  the three programs' HTTPS requests to the stand-in:")
    for label, window in (("flood", flood_window), (f"rest, {args.rest_seconds:.0f} s", rest_window)):
        print(f"    {label:12s} {connection_counts(recorded, window)}")
    first_of = {}
    for entry in sorted(recorded, key=lambda e: e["time"]):
        first_of.setdefault(entry.get("connection"), entry)
    for label, window in (("flood", flood_window), ("rest", rest_window)):
        print(f"  the {label}'s most asked routes (requests; connections they opened):")
        routes = {}
        for entry in recorded:
            if window[0] <= entry["time"] < window[1]:
                route = routes.setdefault((entry["service"], entry["method"], entry["path"]), [0, 0])
                route[0] += 1
                route[1] += first_of.get(entry.get("connection")) is entry
        for (service, method, path), (count, opened) in sorted(routes.items(), key=lambda r: -r[1][0])[:4]:
            print(f"    {count:6d} {opened:5d}  {service} {method} {path}")


def connection_counts(recorded, window):
    """Requests in the window, and per 100 of them the connections opened
    (a connection's first request in the window) and the full handshakes
    among those (their TLS session not resumed)."""
    seen = set()
    requests = opened = full = 0
    for entry in sorted(recorded, key=lambda e: e["time"]):
        connection = entry.get("connection")
        first = connection not in seen
        seen.add(connection)
        if not window[0] <= entry["time"] < window[1]:
            continue
        requests += 1
        if first:
            opened += 1
            full += not entry.get("tls_resumed")
    if requests == 0:
        return "no requests"
    return (f"{requests} requests: {100 * opened / requests:.1f} new connections and {100 * full / requests:.1f}"
            f" full TLS handshakes per 100 ({opened} and {full})")


if __name__ == "__main__":
    main()
