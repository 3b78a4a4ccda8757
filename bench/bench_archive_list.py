#!/usr/bin/python3
"""A start with 20,000 cloud archives beside one.

Every side is the program signed in as the stand-in's demo account, warm
(the store and the engine's folders of the side's previous start); before
each start the stand-in's GET /v1/archives is set to answer that side's list
(20,000 WhatsApp descriptors, 3.3 MB of JSON, or one). "many, kept" starts
with the 20,000 already in its index, as a returning user does; "many, new"
has its index forgotten before each start, so the whole list is read,
merged and stored while Home shows (a new device, a list that grew). The
sides alternate in one run. Each start is timed from the spawn to the first
paint of Home and of Home's first line (bench_startup's probe), and the
window's main thread is watched from the spawn to `--watch-seconds` after
Home (sampled every millisecond from /proc): the longest stretch it stayed
running without once waiting for an event is the longest the window left a
tap unanswered; the figure is given over the whole start and for the
stretches still running once Home painted.

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_archive_list.py build
"""

import argparse
import json
import shutil
import sqlite3
import sys
import tempfile
import threading
import time
import urllib.request
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from bench_startup import (HOME_LINE_SELECTOR, HOME_SELECTOR, SIGNED_IN_ACCOUNT, Side, Started,  # noqa: E402
                           median, seed_signed_in_store, start_stand_in)


INDEX_KEY = "app.chat.archives_cloud_index.whatsapp"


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


class BusyWatch:
    """Samples the main thread every millisecond from the spawn on, keeping
    each stretch in which it kept running without once going to sleep
    (waiting for its next event): a tap that came then waited at least its
    rest. A thread ready to run but not given a core counts as busy too, so
    a loaded machine lengthens stretches on both sides."""

    def __init__(self, pid: int, start_ns: int):
        self.pid, self.start_ns = pid, start_ns
        self.stretches = []  # (began, ended) in ms after the spawn
        self.stopped = threading.Event()
        self.thread = threading.Thread(target=self.run, daemon=True)
        self.thread.start()

    def run(self):
        began, last_switches, last = None, None, None
        while not self.stopped.is_set():
            sample = main_thread_state(self.pid)
            now = (time.monotonic_ns() - self.start_ns) / 1e6
            if sample is None:
                break
            running, switches = sample
            if began is not None and not (running and switches == last_switches):
                self.stretches.append((began, last))
                began = None
            if running and began is None:
                began = now
            last_switches, last = switches, now
            time.sleep(0.001)
        if began is not None:
            self.stretches.append((began, last))

    def stop(self):
        self.stopped.set()
        self.thread.join()

    def longest_ms(self, after_ms: float = 0.0) -> float:
        """The longest stretch that was still running at `after_ms` or began later."""
        return max((end - begin for begin, end in self.stretches if end >= after_ms), default=0.0)


def forget_index(home: Path):
    """The stored cloud index of the side's home, so the start merges the whole list anew."""
    with sqlite3.connect(home / "data" / "app-chat-store.sqlite3") as db:
        db.execute("DELETE FROM kv WHERE key = ?", (INDEX_KEY,))
    db.close()


def index_count(home: Path) -> int:
    """How many descriptors the stored index holds (its top-level records)."""
    with sqlite3.connect(home / "data" / "app-chat-store.sqlite3") as db:
        row = db.execute("SELECT value FROM kv WHERE key = ?", (INDEX_KEY,)).fetchone()
    db.close()
    data, count, at = (row[0] if row else b""), 0, 0
    while at < len(data):
        at += 1  # the tag of field 1, a length-delimited record
        length, shift = 0, 0
        while True:
            byte = data[at]
            at += 1
            length |= (byte & 0x7F) << shift
            shift += 7
            if byte < 0x80:
                break
        at += length
        count += 1
    return count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path, help="the build folder")
    parser.add_argument("--runs", type=int, default=6, help="rounds, each a start of every side")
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
    # "many, kept": the index already holds the list (the returning user);
    # "many, new": its index is forgotten before each start, so the whole
    # list is merged and stored while Home shows (a new device, a list grown).
    lists = {"one": cloud_list(1), "many, kept": cloud_list(args.archives), "many, new": cloud_list(args.archives)}
    sides = {name: Side(name.replace(", ", "-"), [str(binary)], HOME_SELECTOR, env=env, second=HOME_LINE_SELECTOR,
                        warm_only=True) for name in lists}
    homes = {name: work / f"warm-{name.replace(', ', '-')}" for name in lists}
    keys = ("home", "line", "busy", "busy_after")
    results = {name: {key: [] for key in keys} for name in lists}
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
                if name == "many, new":
                    forget_index(homes[name])
                answer_list_with(ready["control"], lists[name])
                s = Started(sides[name], homes[name], probe)
                watch = BusyWatch(s.process.pid, s.start_ns)
                try:
                    home = s.wait_for("painted", timeout=600)
                    line = s.wait_for("painted2", timeout=600)
                    time.sleep(max(0.0, args.watch_seconds - (time.monotonic_ns() - s.start_ns) / 1e9 + home / 1e3))
                finally:
                    watch.stop()
                    s.stop()
                r = results[name]
                r["home"].append(home)
                r["line"].append(line)
                r["busy"].append(watch.longest_ms())
                r["busy_after"].append(watch.longest_ms(after_ms=home))
                if name != "one" and index_count(homes[name]) != args.archives:
                    sys.exit(f"bench_archive_list: the {name} side stored {index_count(homes[name])} archives")
            print(f"  round {i + 1}/{args.runs}: " + "; ".join(
                f"{name} Home {r['home'][-1]:.0f} ms, line {r['line'][-1]:.0f} ms, "
                f"busy {r['busy'][-1]:.0f} ms ({r['busy_after'][-1]:.0f} ms after Home)"
                for name, r in results.items()), flush=True)
        one = results["one"]
        print(f"\n{args.archives} archives beside one (medians of {args.runs}; ratio of medians, per-round median):")
        labels = {"home": "Home painted", "line": "Home's first line",
                  "busy": "longest unanswering stretch", "busy_after": "  of it after Home"}
        for name in ("many, kept", "many, new"):
            many = results[name]
            print(f"  {name}:")
            for key, label in labels.items():
                ratios = [m / o for m, o in zip(many[key], one[key]) if o]
                print(f"    {label:28} {median(many[key]):8.0f} ms {median(one[key]):8.0f} ms"
                      f"  ratio {median(many[key]) / max(median(one[key]), 1e-9):.2f} (per round {median(ratios):.2f})"
                      f"  worst {max(many[key]):.0f} ms")
    finally:
        stand_in.terminate()
        stand_in.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
