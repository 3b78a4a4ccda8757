#!/usr/bin/python3
"""A returning user's start with 20,000 cloud archives beside one.

Both sides are the program signed in as the stand-in's demo account, warm
(the store and the engine's folders of the side's previous start, so the
20,000-archive side starts with them in its index, as such a user does);
before each start the stand-in's GET /v1/archives is set to answer that
side's list (20,000 WhatsApp descriptors, 3.3 MB of JSON, or one). The sides
alternate in one run. Each start is timed from the spawn to the first paint
of Home and of Home's first line (bench_startup's probe), and the window's
main thread is watched for the next `--watch-seconds` (sampled every
millisecond from /proc): the longest stretch it stayed running without once
waiting for an event is the longest the window left a tap unanswered.

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_archive_list.py build
"""

import argparse
import json
import shutil
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from bench_startup import (HOME_LINE_SELECTOR, HOME_SELECTOR, SIGNED_IN_ACCOUNT, Side, Started,  # noqa: E402
                           median, seed_signed_in_store, start_stand_in)


def cloud_list(count: int) -> str:
    return json.dumps({"archives": [
        {"id": f"cloud-{n:05d}", "source": "whatsapp", "display_name": f"Archived chat number {n:05d}",
         "participant_count": 2, "message_count": 10 + n % 90, "byte_size": 4096 + n,
         "created_at_ms": 1709650000000 + n * 60000} for n in range(count)]})


def control(base: str, method: str, path: str, body=None):
    data = None if body is None else json.dumps(body).encode()
    request = urllib.request.Request(f"{base}{path}", data=data, method=method,
                                     headers={"Content-Type": "application/json"})
    with urllib.request.urlopen(request, timeout=30) as answer:
        return answer.read()


def answer_list_with(base: str, listed: str):
    control(base, "DELETE", "/faults")
    control(base, "POST", "/faults", {"service": "chat_api", "method": "GET", "path": "/v1/archives",
                                      "body": listed, "content_type": "application/json"})


def main_thread_state(pid: int):
    """(running, voluntary switches) of the process's main thread, or None once it ended."""
    try:
        state = Path(f"/proc/{pid}/task/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0]
        status = Path(f"/proc/{pid}/task/{pid}/status").read_text()
    except (OSError, IndexError):
        return None
    switches = next(int(line.split()[1]) for line in status.splitlines()
                    if line.startswith("voluntary_ctxt_switches:"))
    return state in ("R", "D"), switches


def longest_busy_ms(pid: int, seconds: float) -> float:
    """The longest stretch over `seconds` in which the main thread kept running
    without once going to sleep (waiting for its next event)."""
    deadline = time.monotonic() + seconds
    longest, began, last_switches = 0.0, None, None
    while time.monotonic() < deadline:
        sample = main_thread_state(pid)
        now = time.monotonic()
        if sample is None:
            break
        running, switches = sample
        if running and (began is None or switches == last_switches):
            began = now if began is None else began
            longest = max(longest, now - began)
        else:
            began = now if running else None
        last_switches = switches
        time.sleep(0.001)
    return longest * 1000


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path, help="the build folder")
    parser.add_argument("--runs", type=int, default=6, help="rounds, each a start of both sides")
    parser.add_argument("--archives", type=int, default=20_000)
    parser.add_argument("--watch-seconds", type=float, default=10.0, help="after Home's paint")
    args = parser.parse_args()

    build = args.build.resolve()
    probe = build / "bench" / "libstartup_probe.so"
    binary = build / "desktop_host" / "tavik-chat"
    for path in (probe, binary):
        if not path.exists():
            sys.exit(f"bench_archive_list: {path} is missing; build first")
    work = Path(tempfile.mkdtemp(prefix="bench_archive_list_"))
    stand_in, ready = start_stand_in()
    env = {"TAVIK_CONFIG": ready["config_file"]}
    lists = {"one": cloud_list(1), "many": cloud_list(args.archives)}
    sides = {name: Side(name, [str(binary)], HOME_SELECTOR, env=env, second=HOME_LINE_SELECTOR, warm_only=True)
             for name in lists}
    homes = {name: work / f"warm-{name}" for name in lists}
    results = {name: {"home": [], "line": [], "busy": []} for name in lists}
    try:
        for name in lists:
            seed_signed_in_store(homes[name] / "data", SIGNED_IN_ACCOUNT)
            answer_list_with(ready["control"], lists[name])
            s = Started(sides[name], homes[name], probe)
            try:
                s.wait_for("painted2", timeout=600)
                time.sleep(args.watch_seconds)  # the list is merged and stored
            finally:
                s.stop()
        for i in range(args.runs):
            order = list(lists) if i % 2 == 0 else list(lists)[::-1]
            for name in order:
                answer_list_with(ready["control"], lists[name])
                s = Started(sides[name], homes[name], probe)
                try:
                    results[name]["home"].append(s.wait_for("painted", timeout=600))
                    busy = longest_busy_ms(s.process.pid, args.watch_seconds)
                    results[name]["line"].append(s.wait_for("painted2", timeout=600))
                    results[name]["busy"].append(busy)
                finally:
                    s.stop()
            print(f"  round {i + 1}/{args.runs}: " + ", ".join(
                f"{name} Home {r['home'][-1]:.0f} ms, line {r['line'][-1]:.0f} ms, busy {r['busy'][-1]:.0f} ms"
                for name, r in results.items()), flush=True)
        one, many = results["one"], results["many"]
        print(f"\n{args.archives} archives beside one (medians of {args.runs}):")
        for key, label in (("home", "Home painted"), ("line", "Home's first line"),
                           ("busy", "longest unanswering stretch")):
            ratios = [m / o for m, o in zip(many[key], one[key]) if o]
            print(f"  {label:28} {median(many[key]):8.0f} ms {median(one[key]):8.0f} ms"
                  f"  ratio {median(many[key]) / median(one[key]):.2f} (per round {median(ratios):.2f})")
    finally:
        stand_in.terminate()
        stand_in.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
