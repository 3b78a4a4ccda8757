#!/usr/bin/python3
"""Start-up and idle wake-ups of the program beside a bare GTK WebKit window.

Start-up: process start (just before the spawn) to the first paint of the
first screen, on both sides detected alike by the startup_probe GTK module
(two animation frames after the first screen's element exists). The program
and the bare window alternate in one run, cold (a fresh HOME and XDG folders,
so the web engine's caches are empty, and a fresh client store) and warm (the
folders of the side's previous start). The report gives the medians, their
ratio and the median of each round's own ratio.

A returning user's start: the program signed in as the stand-in's demo
account (its chats, groups and every kind of message, as ./scripts/run
seeds it), warm only (the store and the engine's folders of its previous
start), to the first paint of Home ("painted") and of Home's first line of
the account's chats ("painted2"), in the same rounds as the bare window.

Idle wake-ups: after the first paint and a settling time, how often the
threads of each side's own process gave up the processor voluntarily (the
sum over its threads of voluntary_ctxt_switches in /proc/<pid>/task/*/status,
and the main thread's alone) over the idle time; each is one wake-up of a
thread that had gone to sleep. The program runs signed out (a fresh profile)
and signed in (a seeded session against the local stand-in). The window is
+30 to +150 s after the paint, so it spans two minute marks, where a signed-in
Home's ages move on; beside the bare window a second floor, the bare window
whose page changes one text once a minute, as many changes as Home makes.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_startup.py build
"""

import argparse
import json
import os
import select
import shutil
import signal
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

REPO = Path(__file__).resolve().parents[1]

# The screen node of the application frame is the first screen, whichever it
# is (the sign-in slot, onboarding or Home); each of them also carries an id
# naming the screen. Until the shell exists, the placeholder's text counts.
PROGRAM_SELECTOR = "#app-frame > :nth-child(2), .login-screen"
PROGRAM_FALLBACK_TEXT = "Tavik Chat"
BARE_SELECTOR = "#first-screen"

SIGNED_IN_ACCOUNT = "tavikaccountid7"
# Signed in, the first screen is Home; the chats show as its lines.
HOME_SELECTOR = "#screen-home-feed"
HOME_LINE_SELECTOR = "#chat-messages-scroll .home-feed-line"

# The probe's marks, in the order they come; the first two of OPTIONAL_MARKS
# come from both sides, the batches and their acknowledgements only from the
# program.
MARKS = ("gtk", "view", "shown", "element", "painted")
OPTIONAL_MARKS = ("committed", "initialize", "batch1", "applied1", "batch2", "applied2", "element2", "painted2")


def folders(home: Path) -> dict:
    return {
        "HOME": str(home),
        "XDG_DATA_HOME": str(home / ".local" / "share"),
        "XDG_CACHE_HOME": str(home / ".cache"),
        "XDG_CONFIG_HOME": str(home / ".config"),
        "XDG_RUNTIME_DIR": str(home / "runtime"),
        "TAVIK_DATA_DIR": str(home / "data"),
    }


class Side:
    def __init__(self, name, argv, selector, text="", env=None, second="", warm_only=False):
        self.name = name
        self.argv = argv
        self.selector = selector
        self.text = text
        self.env = env or {}
        self.second = second  # a later element to time too (marks "element2", "painted2")
        self.warm_only = warm_only  # its cold start is not the one measured (it needs its store)


class Started:
    """One started process of a side, with the probe's lines."""

    def __init__(self, side: Side, home: Path, probe: Path, extra_env=None):
        home.mkdir(parents=True, exist_ok=True)
        (home / "runtime").mkdir(mode=0o700, exist_ok=True)
        read_fd, write_fd = os.pipe()
        env = dict(os.environ)
        env.update(folders(home))
        env.update(
            GTK_MODULES=str(probe),
            TAVIK_STARTUP_PROBE_FD=str(write_fd),
            TAVIK_STARTUP_PROBE_SELECTOR=side.selector,
            TAVIK_STARTUP_PROBE_TEXT=side.text,
            TAVIK_STARTUP_PROBE_SECOND_SELECTOR=side.second,
        )
        env.update(side.env)
        env.update(extra_env or {})
        self.side = side
        self.log = open(home / f"{side.name}.log", "ab")
        self.start_ns = time.monotonic_ns()
        self.process = subprocess.Popen(
            side.argv, env=env, pass_fds=(write_fd,), stdout=self.log, stderr=subprocess.STDOUT
        )
        os.close(write_fd)
        self.reader = os.fdopen(read_fd, "rb", buffering=0)
        self.marks = {}
        self.buffer = b""

    def wait_for(self, mark: str, timeout: float = 60.0) -> float:
        """Milliseconds from the spawn to the probe's `mark`."""
        deadline = time.monotonic() + timeout
        while mark not in self.marks:
            left = deadline - time.monotonic()
            if left <= 0 or self.process.poll() is not None:
                raise RuntimeError(f"no {mark!r} (exit code {self.process.poll()}); see {self.log.name}")
            ready, _, _ = select.select([self.reader], [], [], min(left, 0.5))
            if not ready:
                continue
            chunk = self.reader.read(4096)
            if not chunk:
                continue
            self.buffer += chunk
            while b"\n" in self.buffer:
                line, self.buffer = self.buffer.split(b"\n", 1)
                what, _, ns = line.decode().partition(" ")
                self.marks.setdefault(what, int(ns))
        return (self.marks[mark] - self.start_ns) / 1e6

    def mark_if_any(self, mark: str):
        """Milliseconds from the spawn to `mark`, if the probe sent it by now."""
        self.wait_for("painted2" if self.side.second else "painted")
        ns = self.marks.get(mark)
        return None if ns is None else (ns - self.start_ns) / 1e6

    def stop(self):
        # The engine's own processes outlive the window's by a moment; the
        # next start must not share the machine with their ending.
        helpers = descendants(self.process.pid)
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        wait_until_gone(helpers, timeout=10.0)
        self.reader.close()
        self.log.close()


def descendants(pid: int) -> list:
    """The processes below `pid`, as (pid, start time) pairs."""
    found, todo = [], [pid]
    while todo:
        parent = todo.pop()
        for task in Path(f"/proc/{parent}/task").glob("*"):
            try:
                children = (task / "children").read_text().split()
            except OSError:
                continue
            for child in map(int, children):
                if (started := start_time(child)) is not None:
                    found.append((child, started))
                    todo.append(child)
    return found


def start_time(pid: int):
    """The start time of `pid` (clock ticks since boot), or None once it has ended."""
    try:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        return None if fields[0] in ("Z", "X") else int(fields[19])
    except (OSError, IndexError, ValueError):
        return None


def wait_until_gone(processes: list, timeout: float):
    deadline = time.monotonic() + timeout
    # A pid counts as gone when it no longer exists or names another process.
    while any(start_time(pid) == started for pid, started in processes):
        if time.monotonic() > deadline:
            for pid, started in processes:
                if start_time(pid) == started:
                    os.kill(pid, signal.SIGKILL)
            return
        time.sleep(0.01)


def thread_switches(pid: int) -> dict:
    """tid -> voluntary context switches, for every thread of `pid`."""
    counts = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            for line in (task / "status").read_text().splitlines():
                if line.startswith("voluntary_ctxt_switches:"):
                    counts[int(task.name)] = int(line.split()[1])
        except OSError:
            pass  # the thread ended meanwhile
    return counts


def thread_names(pid: int) -> dict:
    """tid -> the thread's name, for every thread of `pid`."""
    names = {}
    for task in Path(f"/proc/{pid}/task").iterdir():
        try:
            names[int(task.name)] = (task / "comm").read_text().strip()
        except OSError:
            pass
    return names


# The bare window's page with as many visible changes as a signed-in Home at
# rest: one text that changes once a minute from the page's load.
MINUTE_TEXT_SCRIPT = (
    "setTimeout(() => { const s = document.createElement('span'); s.textContent = '0 mins ago';"
    " s.style.cssText = 'position: fixed; top: 8px; left: 8px; color: white;'; document.body.append(s);"
    " let n = 0; setInterval(() => { s.firstChild.data = (++n) + ' mins ago'; }, 60000); }, 0);"
)


def cpu_ticks(pid: int) -> int:
    """User and system time of `pid` so far, in clock ticks (0 once it has ended)."""
    try:
        fields = Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])
    except (OSError, IndexError, ValueError):
        return 0


def rss_kib(pid: int) -> int:
    try:
        status = Path(f"/proc/{pid}/status").read_text()
    except OSError:
        return 0
    return next((int(line.split()[1]) for line in status.splitlines() if line.startswith("VmRSS:")), 0)


def private_kib(pid: int) -> int:
    """Memory only `pid` maps (clean and dirty), in KiB."""
    try:
        rollup = Path(f"/proc/{pid}/smaps_rollup").read_text()
    except OSError:
        return 0
    return sum(int(line.split()[1]) for line in rollup.splitlines() if line.startswith(("Private_Clean:", "Private_Dirty:")))


def process_name(pid: int) -> str:
    try:
        return Path(f"/proc/{pid}/comm").read_text().strip()
    except OSError:
        return "?"


def idle_wakeups(pid: int, seconds: float) -> dict:
    """The window's process over `seconds` of idling: its threads' wake-ups,
    and with the engine's processes below it (`tree`) the processor time
    they used and their resident size at the end."""
    tree = [pid] + [child for child, _ in descendants(pid)]
    ticks_before = {p: cpu_ticks(p) for p in tree}
    before = thread_switches(pid)
    time.sleep(seconds)
    after = thread_switches(pid)
    total = sum(n - before.get(tid, 0) for tid, n in after.items())
    # The threads that woke most, summed by name (the engine names its own).
    by_name = {}
    names = thread_names(pid)
    for tid, n in after.items():
        name = "main" if tid == pid else names.get(tid, "?")
        by_name[name] = by_name.get(name, 0) + n - before.get(tid, 0)
    per_s = os.sysconf("SC_CLK_TCK")
    return {
        "all_threads": total,
        "main_thread": after.get(pid, 0) - before.get(pid, 0),
        "threads": len(after),
        "threads_gone": len(set(before) - set(after)),
        "by_name": sorted(by_name.items(), key=lambda item: -item[1])[:4],
        "cpu_s": (cpu_ticks(pid) - ticks_before[pid]) / per_s,
        "tree_cpu_s": sum(cpu_ticks(p) - ticks_before[p] for p in tree) / per_s,
        "rss_mib": rss_kib(pid) / 1024,
        "tree_rss_mib": sum(rss_kib(p) for p in tree) / 1024,
        "private": [(process_name(p), private_kib(p)) for p in tree],
    }


def paint_policy() -> str:
    """The program's paint policy on this machine, as desktop_host/paint_mode.cpp chooses it."""
    dri = Path("/dev/dri")
    gpu = dri.is_dir() and any(p.name.startswith("renderD") for p in dri.iterdir())
    compositing = os.environ.get("TAVIK_WEB_COMPOSITING")
    cpu = "WEBKIT_SKIA_ENABLE_CPU_RENDERING" not in os.environ and not gpu
    return (f"{'a GPU' if gpu else 'no GPU'}, painting on the {'CPU' if cpu else 'GPU (or as set)'}, "
            f"compositing {compositing or ('the engine default' if gpu else 'off')}")


def median(values):
    return statistics.median(values) if values else float("nan")


# --- start-up -------------------------------------------------------------


def modes_of(side: Side) -> tuple:
    return ("warm",) if side.warm_only else ("cold", "warm")


def measure_startup(sides: list, probe: Path, runs: int, work: Path, warm_homes: dict):
    samples = {(side.name, mode): [] for side in sides for mode in modes_of(side)}
    # Where the time went: each of the probe's marks.
    marks = {key: {mark: [] for mark in MARKS + OPTIONAL_MARKS} for key in samples}
    # One start each fills the warm folders (and the system's file cache).
    for side in sides:
        s = Started(side, warm_homes[side.name], probe)
        try:
            s.wait_for("painted2" if side.second else "painted")
            time.sleep(1.0)  # the engine writes its caches after the paint
        finally:
            s.stop()
    for i in range(runs):
        # Each side goes first as often as the others: the order turns and,
        # every other turn, runs backwards.
        turned = sides[i % len(sides):] + sides[: i % len(sides)]
        order = turned if (i // len(sides)) % 2 == 0 else turned[::-1]
        for mode in ("cold", "warm"):
            for side in order:
                if mode not in modes_of(side):
                    continue
                home = work / f"cold-{side.name}-{i}" if mode == "cold" else warm_homes[side.name]
                s = Started(side, home, probe)
                try:
                    samples[(side.name, mode)].append(s.wait_for("painted"))
                    if side.second:
                        s.wait_for("painted2")
                    for mark in MARKS:
                        marks[(side.name, mode)][mark].append(s.wait_for(mark))
                    for mark in OPTIONAL_MARKS:
                        if (at := s.mark_if_any(mark)) is not None:
                            marks[(side.name, mode)][mark].append(at)
                    time.sleep(0.5)
                finally:
                    s.stop()
                if mode == "cold":
                    shutil.rmtree(home, ignore_errors=True)
        print(
            f"  round {i + 1}/{runs}: "
            + ", ".join(f"{name} {mode} {v[-1]:.0f} ms" for (name, mode), v in samples.items()),
            flush=True,
        )
    return samples, marks


# --- signed in --------------------------------------------------------------


def varint(n: int) -> bytes:
    out = bytearray()
    n &= (1 << 64) - 1
    while True:
        byte = n & 0x7F
        n >>= 7
        if n:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def text_field(number: int, value: str) -> bytes:
    data = value.encode()
    return varint(number << 3 | 2) + varint(len(data)) + data


def int_field(number: int, value: int) -> bytes:
    return varint(number << 3) + varint(value)


def seed_signed_in_store(data_dir: Path, account: str):
    """The client store of a signed-in account: its session and cached account record."""
    data_dir.mkdir(parents=True, exist_ok=True)
    session = (  # AccountSession
        text_field(1, account)
        + text_field(2, f"{account}@example.invalid")
        + text_field(3, account)  # the stand-in takes the account id as its token
        + text_field(4, f"refresh-{account}")
        + int_field(5, int(time.time()) + 30 * 86400)
    )
    me = text_field(1, account) + text_field(2, "seven") + text_field(3, "Seven") + int_field(15, 1)  # MeResp
    db = sqlite3.connect(data_dir / "app-chat-store.sqlite3")
    db.execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID")
    db.executemany(
        "INSERT OR REPLACE INTO kv VALUES (?, ?)", [("tavikaccountid_session", session), ("app.chat.me", me)]
    )
    db.commit()
    db.close()


def stand_in_paths(control: str) -> list:
    """The paths the program asked the stand-in for, in order."""
    with urllib.request.urlopen(f"{control}/requests", timeout=10) as answer:
        return [entry["path"] for entry in json.load(answer)["requests"]]


def start_stand_in():
    """The stand-in with SIGNED_IN_ACCOUNT seeded as the demo account (as
    ./scripts/run seeds the account its sign-ins land)."""
    process = subprocess.Popen(
        ["/usr/bin/python3", str(REPO / "testing/stand_in/stand_in.py"), "--exit-with-pid", str(os.getpid()),
         "--seed-account", SIGNED_IN_ACCOUNT],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    ready = json.loads(process.stdout.readline())
    return process, ready


# --- report -----------------------------------------------------------------


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", type=Path, help="the build folder")
    parser.add_argument("--runs", type=int, default=10, help="start-up rounds (each: both sides, cold and warm)")
    parser.add_argument("--idle-seconds", type=float, default=120.0)
    parser.add_argument("--settle-seconds", type=float, default=30.0, help="after the first paint, before counting")
    parser.add_argument("--skip-startup", action="store_true")
    parser.add_argument("--skip-idle", action="store_true")
    parser.add_argument(
        "--bare-env", action="append", default=[], metavar="NAME=VALUE",
        help="an environment variable for the bare window only (such as the engine's paint mode)",
    )
    parser.add_argument(
        "--compare", type=Path, metavar="BUILD",
        help="another build folder whose program alternates with this one's (start-up only)",
    )
    parser.add_argument(
        "--compare-env", action="append", default=[], metavar="NAME=VALUE",
        help="an environment variable for the compared program only; without --compare, this build's program"
        " alternates with itself run so (such as TAVIK_WEB_COMPOSITING=engine)",
    )
    args = parser.parse_args()

    build = args.build.resolve()
    probe = build / "bench" / "libstartup_probe.so"
    program = Side("program", [str(build / "desktop_host" / "tavik-chat")], PROGRAM_SELECTOR, PROGRAM_FALLBACK_TEXT)
    bare_env = dict(item.split("=", 1) for item in args.bare_env)
    # The floor paints as the program paints on this machine; the composited
    # one (the engine's own choice) is the second floor the rows show.
    bare = Side("bare", [str(build / "bench" / "startup_bare_window")], BARE_SELECTOR, env=bare_env)
    composited = Side("composited", [bare.argv[0], "--paint=engine"], BARE_SELECTOR, env=bare_env)
    sides = [program, composited, bare]
    if args.compare or args.compare_env:
        other = (args.compare.resolve() if args.compare else build) / "desktop_host" / "tavik-chat"
        compare_env = dict(item.split("=", 1) for item in args.compare_env)
        sides.insert(1, Side("compared", [str(other)], PROGRAM_SELECTOR, PROGRAM_FALLBACK_TEXT, env=compare_env))
    for path in [probe] + [Path(side.argv[0]) for side in sides]:
        if not path.exists():
            sys.exit(f"bench_startup: {path} is missing; build first")

    work = Path(tempfile.mkdtemp(prefix="bench_startup_"))
    stand_in, ready = start_stand_in()
    signed_in = Side("signed in", program.argv, HOME_SELECTOR, env={"TAVIK_CONFIG": ready["config_file"]},
                     second=HOME_LINE_SELECTOR, warm_only=True)
    sides.insert(-1, signed_in)
    if args.compare or args.compare_env:
        # The returning user's start of the compared program too.
        compared = sides[1]
        sides.insert(-1, Side("in compared", compared.argv, HOME_SELECTOR,
                              env={**compared.env, "TAVIK_CONFIG": ready["config_file"]},
                              second=HOME_LINE_SELECTOR, warm_only=True))
    warm_homes = {side.name: work / f"warm-{side.name.replace(' ', '-')}" for side in sides}
    for side in sides:
        if side.second:
            seed_signed_in_store(warm_homes[side.name] / "data", SIGNED_IN_ACCOUNT)
    try:
        if not args.skip_startup:
            print(f"start-up, {args.runs} rounds (process start -> first paint of the first screen):", flush=True)
            print(f"the bare window paints as the program does here: {paint_policy()}; 'composited' is the bare "
                  "window with the engine's own choice", flush=True)
            samples, marks = measure_startup(sides, probe, args.runs, work, warm_homes)
            print()
            for side in sides[:-1]:
                print(
                    f"{'':6} {side.name:>10} {'bare':>10} {'ratio':>7} {'per round':>10}   (medians of {args.runs})"
                )
                for mode in modes_of(side):
                    ours, floor = samples[(side.name, mode)], samples[("bare", mode)]
                    rows = [(mode, ours)]
                    if side.second:
                        # Home's first line: the account's chats on screen.
                        rows.append(("lines", marks[(side.name, mode)]["painted2"]))
                    for label, values in rows:
                        p, b = median(values), median(floor)
                        # Between rounds the machine moves every start by tens of
                        # milliseconds; a round's two starts share its state.
                        per_round = median([o / f for o, f in zip(values, floor)])
                        print(f"{label:6} {p:8.0f} ms {b:7.0f} ms {p / b:7.3f} {per_round:10.3f}")
                print()
            print("where the time went (medians, ms from the spawn):")
            shown = MARKS[:2] + OPTIONAL_MARKS[:2] + MARKS[2:3] + OPTIONAL_MARKS[2:6] + MARKS[3:] + OPTIONAL_MARKS[6:]
            print(f"{'':15} " + " ".join(f"{mark:>10}" for mark in shown))
            for (name, mode), by_mark in marks.items():
                print(
                    f"{name + ' ' + mode:15} "
                    + " ".join(f"{median(by_mark[m]):10.0f}" if by_mark[m] else f"{'-':>10}" for m in shown)
                )
            print()

        if not args.skip_idle:
            print(f"idle wake-ups over {args.idle_seconds:.0f} s (voluntary context switches of the window's process):")
            # Signed in, a returning user: the start-up's warm folders
            # (or, without start-up rounds, a first start fills them).
            minute_bare = Side("bare, a text a minute", bare.argv, BARE_SELECTOR,
                               env={**bare.env, "TAVIK_STARTUP_PROBE_SCRIPT": MINUTE_TEXT_SCRIPT})
            cases = [
                ("bare window", bare, None),
                ("bare, a text a minute", minute_bare, None),
                ("program, signed out", program, None),
                ("program, signed in", signed_in, warm_homes[signed_in.name]),
            ]
            print(f"{'':22} {'all threads':>12} {'main thread':>12} {'threads':>8}")
            idle = {}
            for label, side, home in cases:
                if home is None:
                    home = work / f"idle-{label.replace(' ', '-').replace(',', '')}"
                elif args.skip_startup:
                    s = Started(side, home, probe)
                    try:
                        s.wait_for("painted2")
                        time.sleep(1.0)
                    finally:
                        s.stop()
                asked_before = len(stand_in_paths(ready["control"]))
                s = Started(side, home, probe)
                try:
                    s.wait_for("painted")
                    time.sleep(args.settle_seconds)
                    w = idle_wakeups(s.process.pid, args.idle_seconds)
                finally:
                    s.stop()
                idle[label] = w
                per_s = args.idle_seconds
                print(
                    f"{label:22} {w['all_threads']:6} ({w['all_threads'] / per_s:4.1f}/s)"
                    f" {w['main_thread']:5} ({w['main_thread'] / per_s:4.1f}/s) {w['threads']:5}"
                    + (f" ({w['threads_gone']} ended)" if w["threads_gone"] else "")
                    + "  " + ", ".join(f"{name} {n / per_s:.2f}/s" for name, n in w["by_name"]),
                    flush=True,
                )
                if side is signed_in:
                    # The session was read: what this start asked the stand-in for.
                    asked = stand_in_paths(ready["control"])[asked_before:]
                    print(f"{'':22} asked the stand-in for {', '.join(asked) or 'nothing'}")
            # Resident size at the end of the idle time (settling + idle
            # seconds after the paint) and the processor time used over
            # the idle time, the window's process and with the engine's
            # web and network processes, beside the bare window's.
            end = args.settle_seconds + args.idle_seconds
            print(f"\nresident size {end:.0f} s after the paint; processor time from +{args.settle_seconds:.0f} s "
                  f"to +{end:.0f} s:")
            print(f"{'':22} {'RSS own':>9} {'with engine':>12} {'ratio':>6} {'CPU own':>9} {'with engine':>12}"
                  f" {'ratio':>6}")
            floor = idle["bare window"]
            for label, w in idle.items():
                print(f"{label:22} {w['rss_mib']:6.1f} MiB {w['tree_rss_mib']:8.1f} MiB"
                      f" {w['tree_rss_mib'] / floor['tree_rss_mib']:6.2f}"
                      f" {w['cpu_s'] * 1000:6.0f} ms {w['tree_cpu_s'] * 1000:9.0f} ms"
                      f" {w['tree_cpu_s'] / floor['tree_cpu_s'] if floor['tree_cpu_s'] else float('nan'):6.2f}")
            print("\nprivate memory (Private_Clean + Private_Dirty) at the same moment, by process:")
            for label, w in idle.items():
                print(f"{label:22} " + ", ".join(f"{name} {kib / 1024:.1f} MiB" for name, kib in w["private"]))
    finally:
        stand_in.terminate()
        stand_in.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
