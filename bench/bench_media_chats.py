#!/usr/bin/python3
"""Memory and time as the user's chats, media and history grow, each beside
its yardstick in the same run, in the real program against the stand-in:

- 40 media chats: the web process's PSS after opening and leaving 40 direct
  chats that each show a picture, an MP4 clip and a WebM clip of their own,
  over its PSS on the chat list before them; beside 40 text chats opened
  and left the same way.
- two passes of 40 chats: the private memory (USS: Private_Clean +
  Private_Dirty) of the window's whole process tree (the program, its web
  and network processes) on the chat list before, after 40 media chats,
  after 40 more, and a minute after the user went back to Home; beside 80
  text chats walked the same way in the same run.
- every kind: a click on a chat of 1,000 messages of every kind (pictures,
  clips, files, replies, reactions, voice notes, GIFs, stickers, forwards,
  call lines) until its screen is drawn (the newest row in the window and
  every picture in the window loaded), and the web process's PSS growth;
  beside a chat of 1,000 text messages.
- 1,000 chats: Chats tapped until the list is painted, then the newest chat
  opened until its rows are painted; beside a 21-chat account.
- 20 AV1 clips: a direct chat of 20 clips (64 × 48, 1,800 frames: 22 MiB
  of decoded frames each), each played in turn as the reader scrolls down to
  it: the most the runtime folder held of decoded frames and the most the
  web process's PSS grew over the chat open with every clip a poster
  (goal: both under +200 MiB).
- the top of 10,000 messages: a chat of 10,000 text messages opened, then
  scrolled to its top (the list's top is brought into view every frame, as
  a reader dragging up does, until no older page is left to ask for): the
  time, the rows left in the page, and the growth of the web process's PSS
  and of the program's own resident size; beside the same on 1,000.
- a large video copied: the page's media cache script (the downloader's
  prelude in front of it, as the program puts them together) copies a
  200 MB video from the media service into the page's storage; the most the
  web process's PSS grew while it ran, over the chat list before it, beside
  the file's own size.

Times run in the page, from the click to the second animation frame after
what the click brings is in the document. Each row is a fresh program on a
fresh profile; the figures are the medians of --rounds rounds.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_media_chats.py build
"""

import argparse
import json
import os
import shutil
import statistics
import tempfile
import time
from pathlib import Path

from e2e_run import use_build

REPO = Path(__file__).resolve().parents[1]
DOWNLOAD_PRELUDE = REPO / "src/ui/resumable_download/prelude/page/resumable_dl.js"
CACHE_SCRIPT = REPO / "src/ui/state/media_cache/page/cache_media_blob.js"

# Clicks `arguments[0]` and answers the milliseconds until `arguments[1]`
# matches, plus two animation frames (the frame that paints it has run).
CLICK_UNTIL_PAINTED = """
const done = arguments[arguments.length - 1];
const [target, until] = [arguments[0], arguments[1]];
const start = performance.now();
document.querySelector(target).click();
const poll = () => {
  if (!document.querySelector(until)) return requestAnimationFrame(poll);
  requestAnimationFrame(() => requestAnimationFrame(() => done(performance.now() - start)));
};
requestAnimationFrame(poll);
"""

# Clicks `arguments[0]` and answers the milliseconds until the open chat's
# screen is drawn: rows (`arguments[1]`) in the window, every picture in the
# window loaded, and nothing in the window moving or arriving for five
# animation frames; the time is that of the first frame that showed it so.
# After 25 s it answers what it was waiting for instead.
CLICK_UNTIL_SCREEN_DRAWN = """
const done = arguments[arguments.length - 1];
const [target, rows] = [arguments[0], arguments[1]];
const start = performance.now();
document.querySelector(target).click();
const inWindow = (el) => {
  const r = el.getBoundingClientRect();
  return r.bottom > 0 && r.top < innerHeight && r.width > 0 && r.height > 0;
};
const screen = () => {
  const shown = [...document.querySelectorAll(rows)].filter(inWindow);
  const waiting = [...document.querySelectorAll('#screen-chat img')].filter((i) => inWindow(i) && !i.complete);
  const tops = shown.map((r) => Math.round(r.getBoundingClientRect().top)).join(',');
  return {shown: shown.length, waiting, key: `${shown.length}:${tops}`};
};
let key = null, still = 0, since = 0;
const poll = () => {
  const now = screen();
  if (performance.now() - start > 25000) {
    return done({shown: now.shown, waiting: now.waiting.map((i) => i.src.slice(0, 120))});
  }
  if (now.shown > 0 && now.waiting.length === 0 && now.key === key) {
    still += 1;
  } else {
    key = now.key;
    still = 0;
    since = performance.now();
  }
  if (still < 5) return requestAnimationFrame(poll);
  done(since - start);
};
requestAnimationFrame(poll);
"""

# Brings the open chat's top into view every animation frame until the list
# has no top line left (every older page is in and shown), then leaves in
# window.__benchTop the milliseconds (two animation frames after) and the
# most message rows the page held on the way. Gives up after `arguments[0]` ms ("ms" is then
# null). The driver's calls time out long before, so the loop runs on its own.
SCROLL_TO_TOP = """
const done = (result) => { window.__benchTop = result; };
const limit = arguments[0];
window.__benchTop = null;
const start = performance.now();
let most = 0;
const rows = () => {
  most = Math.max(most, document.querySelectorAll('#screen-chat [data-msg-id]').length);
  return most;
};
const step = () => {
  const list = document.getElementById('chat-messages-scroll');
  rows();
  if (list && !document.getElementById('chat-scroll-top-sentinel')) {
    return requestAnimationFrame(() => requestAnimationFrame(() => done({ms: performance.now() - start, rows: rows()})));
  }
  if (performance.now() - start > limit) return done({ms: null, rows: rows()});
  if (list) list.scrollTop = 0;
  requestAnimationFrame(step);
};
requestAnimationFrame(step);
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--only", choices=("media", "passes", "kinds", "large", "scroll", "clips", "copy"),
                        action="append")
    args = parser.parse_args()
    use_build(args.build)
    from conftest import PROGRAM, Run, StandIn, control, seed_store, session_value, wait_for, web_processes  # noqa
    from test_chat_list import jwt_for, rows_laid_out  # noqa: E402
    from test_first_screens import click_tab, wait_screen  # noqa: E402
    from test_media_memory import COPIES_LET_GO_S, open_each_chat, pss_kib, settled_pss_kib  # noqa: E402
    from conftest import Launcher  # noqa: E402
    from test_attach_menu import CHAT, PEER_NUMBER, open_chat  # noqa: E402
    from test_clip_players_bounded import AV1_CLIP, SNOWFLAKE_EPOCH_MS  # noqa: E402
    from test_media_cache import seed_blob  # noqa: E402
    from bench_startup import descendants, private_kib, process_name  # noqa: E402

    def web_process_of(pid):
        return next(iter(web_processes(pid)), None)

    def cpu_s(pid):
        fields = (Path("/proc") / str(pid) / "stat").read_text().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def rss_kib(pid):
        status = (Path("/proc") / str(pid) / "status").read_text()
        return int(next(line.split()[1] for line in status.splitlines() if line.startswith("VmRSS:")))

    work = Path(tempfile.mkdtemp(prefix="bench-media-chats-"))
    stand_in = StandIn()
    runs = []
    accounts = iter(range(100, 10_000))

    def start(seed):
        """A fresh profile signed in to a fresh account seeded by `seed`."""
        account = f"tavikaccountid{next(accounts)}"
        made = control(stand_in, "PUT", f"/state/large-account/{account}", seed)["dms"]
        home = work / account
        home.mkdir()
        seed_store(home, {"tavikaccountid_session": session_value(account, jwt_for(account))})
        run = Run(PROGRAM, home, f"bench-media-chats-{account}", [], stand_in.env).start()
        runs.append(run)
        wait_screen(run, "screen-home-feed")
        return run, made

    def stop(run):
        run.stop()
        runs.remove(run)

    def list_shown(run, count):
        click_tab(run, 1)
        wait_screen(run, "screen-chat-list")
        wait_for(lambda: rows_laid_out(run, count), timeout=120, interval=0.2, what="every chat's row")

    def forty(media):
        run, made = start({"chats": 40, "messages": 240, "media": media})
        list_shown(run, 40)
        web = wait_for(lambda: web_process_of(run.process.pid), timeout=10, what="the web process")
        before = settled_pss_kib(web)
        open_each_chat(run, made, media)
        after = settled_pss_kib(web, after_s=COPIES_LET_GO_S)
        stop(run)
        return (after - before) / 1024

    def tree_uss_mib(pid):
        """The settled USS of the program and every engine process under
        it, by process name: the lowest of six readings a second apart."""
        readings = []
        for _ in range(6):
            time.sleep(1)
            by_name = {"program": private_kib(pid)}
            for child, _started in descendants(pid):
                name = process_name(child)  # cut at 15 characters: "WebKitNetworkPr", "WebKitWebProces"
                key = "network" if "Network" in name else "web" if "WebProc" in name else "other"
                by_name[key] = by_name.get(key, 0) + private_kib(child)
            readings.append(by_name)
        low = min(readings, key=lambda r: sum(r.values()))
        return {name: kib / 1024 for name, kib in low.items()} | {"tree": sum(low.values()) / 1024}

    def two_passes(media):
        """USS of the tree: on the chat list, after 40 chats, after 40 more,
        and a minute after going back to Home."""
        run, made = start({"chats": 80, "messages": 480, "media": media})
        list_shown(run, 80)
        pid = run.process.pid
        marks = {"list": tree_uss_mib(pid)}
        open_each_chat(run, made[:40], media)
        time.sleep(COPIES_LET_GO_S)
        marks["40"] = tree_uss_mib(pid)
        open_each_chat(run, made[40:80], media)
        time.sleep(COPIES_LET_GO_S)
        marks["80"] = tree_uss_mib(pid)
        click_tab(run, 0)
        wait_screen(run, "screen-home-feed")
        time.sleep(60)
        marks["home"] = tree_uss_mib(pid)
        stop(run)
        return marks

    def open_one(every_kind):
        run, made = start({"chats": 1, "messages": 1000, "every_kind": every_kind})
        list_shown(run, 1)
        wait_for(lambda: run.script("return !!document.querySelector('#chat-list-rows .chat-row');"), timeout=30,
                 what="the row")
        web = web_process_of(run.process.pid)
        before = settled_pss_kib(web)
        row = f".chat-row[data-chat-id='{made[0]['chat_id']}']"
        took = run.session.execute_async_script(CLICK_UNTIL_SCREEN_DRAWN, row, "#screen-chat [data-msg-id]")
        if not isinstance(took, (int, float)):
            raise RuntimeError(f"the chat's screen was not drawn in 25 s: {took}")
        grown = (settled_pss_kib(web) - before) / 1024
        stop(run)
        return took, grown

    def large(chats):
        run, made = start({"chats": chats, "messages": 10 * chats})
        # The first pages of every chat are in before the list is timed.
        wait_for(lambda: len(stand_in.requests("chat_api", "/v1/messages")) >= chats, timeout=300, interval=0.5,
                 what="the chats' first pages")
        time.sleep(3)  # and stored
        run.session.set_script_timeout(120)
        listed = run.session.execute_async_script(
            CLICK_UNTIL_PAINTED, "#app-frame > div:nth-child(2) > div:nth-child(2) > div:nth-child(2)",
            f"#chat-list-rows .chat-row[data-chat-id='{made[0]['chat_id']}']")
        opened = run.session.execute_async_script(
            CLICK_UNTIL_PAINTED, f".chat-row[data-chat-id='{made[0]['chat_id']}']", "#screen-chat [data-msg-id]")
        stop(run)
        return listed, opened

    def to_top(messages):
        run, made = start({"chats": 1, "messages": messages})
        list_shown(run, 0)
        row = f".chat-row[data-chat-id='{made[0]['chat_id']}']"
        wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", row), timeout=30,
                 what="the row")
        run.session.find_element("css selector", row).click()
        wait_for(lambda: run.script(
            "const l = document.getElementById('chat-messages-scroll');"
            "return !!l && l.getAttribute('data-initial-scrolled') === '1'"
            " && !!document.querySelector('#screen-chat [data-msg-id]');"), timeout=60, what="the chat's rows")
        web = web_process_of(run.process.pid)
        before, own_before = settled_pss_kib(web), rss_kib(run.process.pid)
        cpu_before = cpu_s(run.process.pid), cpu_s(web)
        run.script(SCROLL_TO_TOP, 850_000)
        got = wait_for(lambda: run.script("return window.__benchTop;"), timeout=900, interval=1,
                       what="the top of the chat")
        # Where the time went: the processor time of the program and of its web process.
        got["cpu"] = cpu_s(run.process.pid) - cpu_before[0], cpu_s(web) - cpu_before[1]
        grown = (settled_pss_kib(web) - before) / 1024
        own = (rss_kib(run.process.pid) - own_before) / 1024
        stop(run)
        if got["ms"] is None:
            print(f"the top of {messages} messages was not reached in 850 s ({got['rows']} rows shown)")
        return got["ms"], got["rows"], grown, own, got["cpu"]

    def long_clip(frames):
        """The 64 × 48 test clip's first frame `frames` times."""
        data = Path(AV1_CLIP).read_bytes()
        length = int.from_bytes(data[21:25], "little")
        return data[:17] + frames.to_bytes(4, "little") + data[21:25 + length] * frames

    def folder_mib(folder):
        total = 0
        for root, _dirs, names in os.walk(folder):
            for name in names:
                try:
                    total += os.path.getsize(os.path.join(root, name))
                except OSError:
                    pass  # gone meanwhile
        return total / (1 << 20)

    def clips(count=20):
        clip = long_clip(1800)
        first_ms = int(time.time() * 1000) - 3_600_000
        rows = []
        for i in range(count):
            url = seed_blob(stand_in, f"bench-clip-{next(accounts)}.tva1", clip, "video/av1")
            rows.append({"message_id": ((first_ms + i * 60_000 - SNOWFLAKE_EPOCH_MS) << 22) | (70 + i),
                         "author_id": f"tavikaccountid{PEER_NUMBER}",
                         "body": f"[file:{url}|video/av1|bench-clip-{i}.tva1|{len(clip)} B]"})
        stand_in.put_state(f"history/{CHAT}", {"rows": rows})
        home = work / f"clips-{next(accounts)}"
        runtime = home / "run"
        runtime.mkdir(parents=True, mode=0o700)
        launcher = Launcher(home, f"bench-media-chats-{home.name}")
        run = open_chat(launcher, home, stand_in, env={**stand_in.env, "XDG_RUNTIME_DIR": str(runtime)})
        runs.append(run)
        poster = "#chat-messages-scroll [data-clip-poster][title='bench-clip-{}.tva1']"
        player = "#chat-messages-scroll [data-av1-player][title='bench-clip-{}.tva1']"
        for i in range(count):
            wait_for(lambda i=i: run.script("return !!document.querySelector(arguments[0]);", poster.format(i)),
                     timeout=60, what=f"clip {i}'s poster")
        web = web_process_of(run.process.pid)
        before = settled_pss_kib(web)
        most_folder = most_pss = 0.0
        for i in range(count):
            run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", poster.format(i))
            run.script("document.querySelector(arguments[0]).click();", poster.format(i))
            wait_for(lambda i=i: run.script(
                "const p = document.querySelector(arguments[0]);"
                " return !!p && p.getAttribute('data-clip-status') === 'playing';", player.format(i)),
                timeout=120, interval=0.2, what=f"clip {i} playing")
            # A few rounds of the loop: the page reads its frames as it paints them.
            for _ in range(4):
                time.sleep(0.5)
                most_folder = max(most_folder, folder_mib(runtime / "app_media_bridge"))
                most_pss = max(most_pss, (pss_kib(web) - before) / 1024)
        stop(run)
        return most_folder, most_pss

    def copy_large(size=200_000_000):
        url = seed_blob(stand_in, f"bench-video-{next(accounts)}.mp4", os.urandom(size), "video/mp4")
        run, _made = start({"chats": 1, "messages": 10})
        list_shown(run, 1)
        web = web_process_of(run.process.pid)
        before = settled_pss_kib(web)
        # As the program runs it: the prelude, then the script inside a
        # function whose first statement names the URL; its one answer is
        # kept where the loop below reads it. The downloader is installed
        # anew from the source, in place of the one the program's own
        # scripts may have installed already.
        run.script(
            "window.__benchCopy = undefined;\n"
            "delete window.__app_resumable_dl;\n"
            "const veltra = { send: (v) => { window.__benchCopy = v; } };\n"
            "(async () => {\n" + DOWNLOAD_PRELUDE.read_text() + "\nawait (async () => {\nconst url = " + json.dumps(url)
            + ";\n" + CACHE_SCRIPT.read_text() + "\n})();\n})().catch((e) => { window.__benchCopy = 'threw ' + e; });")
        most = 0.0
        started = time.monotonic()
        while run.script("return window.__benchCopy === undefined;"):
            most = max(most, (pss_kib(web) - before) / 1024)
            if time.monotonic() - started > 600:
                raise RuntimeError("the copy did not end in 600 s")
            time.sleep(0.1)
        took = time.monotonic() - started
        answer = run.script("return window.__benchCopy;")
        if not str(answer).startswith("blob:"):
            raise RuntimeError(f"the copy failed: {answer}")
        stop(run)
        return most, took, size / (1 << 20)

    results = {}
    only = set(args.only or ("media", "passes", "kinds", "large", "scroll", "clips", "copy"))
    try:
        for _ in range(args.rounds):
            if "media" in only:
                results.setdefault("40 text chats: PSS growth (MiB)", []).append(forty(False))
                results.setdefault("40 media chats: PSS growth (MiB)", []).append(forty(True))
            if "passes" in only:
                for media in (False, True):
                    kind = "media" if media else "text"
                    marks = two_passes(media)
                    for mark, label in (("40", "after 40"), ("80", "after 80"), ("home", "a minute on Home")):
                        for part in ("tree", "program", "web", "network"):
                            results.setdefault(f"{kind}: {label}: {part} USS growth (MiB)", []).append(
                                marks[mark].get(part, 0) - marks["list"].get(part, 0))
                    results.setdefault(f"{kind}: on the list: tree USS (MiB)", []).append(marks["list"]["tree"])
                    print(f"{kind} chats, USS by process (MiB): " + "; ".join(
                        f"{mark} " + ", ".join(f"{k} {v:.1f}" for k, v in marks[mark].items()) for mark in marks))
            if "kinds" in only:
                text_ms, text_mib = open_one(False)
                mixed_ms, mixed_mib = open_one(True)
                results.setdefault("open 1,000 text messages (ms)", []).append(text_ms)
                results.setdefault("open 1,000 of every kind (ms)", []).append(mixed_ms)
                results.setdefault("open 1,000 text messages: PSS growth (MiB)", []).append(text_mib)
                results.setdefault("open 1,000 of every kind: PSS growth (MiB)", []).append(mixed_mib)
            if "large" in only:
                small_list, small_open = large(21)
                big_list, big_open = large(1000)
                results.setdefault("21 chats: Chats to list painted (ms)", []).append(small_list)
                results.setdefault("1,000 chats: Chats to list painted (ms)", []).append(big_list)
                results.setdefault("21 chats: first chat open (ms)", []).append(small_open)
                results.setdefault("1,000 chats: first chat open (ms)", []).append(big_open)
            if "clips" in only:
                folder, grown = clips()
                results.setdefault("20 AV1 clips: most in the runtime folder (MiB)", []).append(folder)
                results.setdefault("20 AV1 clips: most web PSS growth (MiB)", []).append(grown)
            if "copy" in only:
                most, took, size_mib = copy_large()
                results.setdefault("a 200 MB video copied: most web PSS growth (MiB)", []).append(most)
                results.setdefault("a 200 MB video copied: time (s)", []).append(took)
                results.setdefault("a 200 MB video copied: its size (MiB)", []).append(size_mib)
            if "scroll" in only:
                for messages in (1000, 10_000):
                    took, rows, grown, own, (cpu_program, cpu_web) = to_top(messages)
                    name = f"top of {messages:,} messages"
                    if took is not None:
                        results.setdefault(f"{name} (ms)", []).append(took)
                    results.setdefault(f"{name}: most rows in the page", []).append(rows)
                    results.setdefault(f"{name}: web PSS growth (MiB)", []).append(grown)
                    results.setdefault(f"{name}: program RSS growth (MiB)", []).append(own)
                    results.setdefault(f"{name}: program CPU (s)", []).append(cpu_program)
                    results.setdefault(f"{name}: web process CPU (s)", []).append(cpu_web)
    finally:
        for run in list(runs):
            run.stop()
        stand_in.stop()
        shutil.rmtree(work, ignore_errors=True)

    median = {name: statistics.median(values) for name, values in results.items()}
    for name, values in results.items():
        print(f"{name:48} median {median[name]:9.1f}   runs {', '.join(f'{v:.1f}' for v in values)}")

    def ratio(ours, base, goal, what):
        if ours in median and base in median and median[base] > 0:
            r = median[ours] / median[base]
            print(f"{what:48} ratio {r:6.2f} (goal <= {goal}: {'met' if r <= goal else 'NOT met'})")

    if "40 media chats: PSS growth (MiB)" in median:
        extra = median["40 media chats: PSS growth (MiB)"]
        print(f"{'40 media chats: growth':48} {extra:6.1f} MiB (goal <= 15 MiB: {'met' if extra <= 15 else 'NOT met'})")
    for mark in ("after 40", "after 80", "a minute on Home"):
        media, text = (f"{kind}: {mark}: tree USS growth (MiB)" for kind in ("media", "text"))
        if media in median and text in median:
            print(f"{'tree USS, ' + mark + ': media over text':48} {median[media] - median[text]:+6.1f} MiB")
    for name in ("20 AV1 clips: most in the runtime folder (MiB)", "20 AV1 clips: most web PSS growth (MiB)"):
        if name in median:
            print(f"{name:48} {median[name]:6.1f} MiB (goal < +200 MiB: {'met' if median[name] < 200 else 'NOT met'})")
    copied = "a 200 MB video copied: most web PSS growth (MiB)"
    if copied in median:
        print(f"{'a 200 MB video copied: web PSS, most':48} {median[copied]:+6.1f} MiB over a file of "
              f"{median['a 200 MB video copied: its size (MiB)']:.0f} MiB")
    ratio("open 1,000 of every kind (ms)", "open 1,000 text messages (ms)", 2.0, "every kind / text: open")
    ratio("1,000 chats: Chats to list painted (ms)", "21 chats: Chats to list painted (ms)", 1.3,
          "1,000 / 21 chats: list painted")
    ratio("1,000 chats: first chat open (ms)", "21 chats: first chat open (ms)", 1.3, "1,000 / 21 chats: first open")
    ratio("top of 10,000 messages (ms)", "top of 1,000 messages (ms)", 5.0, "10,000 / 1,000 messages: to the top")
    ratio("top of 10,000 messages: web PSS growth (MiB)", "top of 1,000 messages: web PSS growth (MiB)", 10.0,
          "10,000 / 1,000 messages: web PSS growth")
    big, small = "top of 10,000 messages: web PSS growth (MiB)", "top of 1,000 messages: web PSS growth (MiB)"
    if big in median and small in median:
        over = median[big] - median[small]
        print(f"{'10,000 over 1,000 messages: web PSS':48} {over:+6.1f} MiB (goal <= +64 MiB: "
              f"{'met' if over <= 64 else 'NOT met'})")
    if "top of 10,000 messages: most rows in the page" in median:
        most = median["top of 10,000 messages: most rows in the page"]
        print(f"{'10,000 messages: most rows in the page':48} {most:6.0f} (goal <= 300: "
              f"{'met' if most <= 300 else 'NOT met'})")


if __name__ == "__main__":
    main()
