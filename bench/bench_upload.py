#!/usr/bin/python3
"""A 200 MB file sent from the attachment menu until the stand-in holds the
message with its lasting address, beside `sha256sum` plus `curl -T` of the
same file to the same upload route, in the same run.

Ours: a direct chat open in the real program; a click on the menu's File,
and the file picked into the staging script's chooser input at once (as
the end-to-end test does under WebDriver); the page stages it, hashes it, opens a multipart session and PUTs its parts
(the stand-in recommends 100 MiB parts, as the service does), the program
finishes the session and sends the message. The clock runs from the click
to the stand-in's record of the message. The web process's peak resident
size (VmHWM) is read at the end, beside its resident size before the click
and 5 s after the message.

Baseline: `sha256sum` of the file, then `curl -T` of the whole file as part
1 of a session seeded through the control API, on the same HTTPS listener
and route (/v1/media/proxy-put-part/{token}/1), then the stand-in's finish
of that session (the join of its parts and their hash, which ours pays at
its finish too). The floor of ours is that: one hash pass, one transfer and
the service's finish.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_upload.py build
"""

import argparse
import json
import os
import secrets
import shutil
import subprocess
import tempfile
import time
import urllib.request
from pathlib import Path

from e2e_run import use_build

PART_BYTES = 100 * 1024 * 1024


def web_process_peak_kib(program_pid, field="VmHWM"):
    """VmHWM (or another size field of /proc/<pid>/status) of the web process
    started under the program, in KiB."""
    peak = 0
    for entry in Path("/proc").iterdir():
        if not entry.name.isdigit():
            continue
        try:
            status = (entry / "status").read_text()
            cmdline = (entry / "cmdline").read_bytes()
        except OSError:
            continue
        if b"WebKitWebProcess" not in cmdline:
            continue
        fields = dict(line.split(":", 1) for line in status.splitlines() if ":" in line)
        pid, ppid = int(entry.name), int(fields["PPid"])
        while ppid > 1 and ppid != program_pid:
            try:
                ppid = int(dict(l.split(":", 1) for l in (Path("/proc") / str(ppid) / "status").read_text().splitlines()
                                if ":" in l)["PPid"])
            except OSError:
                break
        if ppid == program_pid:
            peak = max(peak, int(fields[field].split()[0]))
    return peak


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--megabytes", type=int, default=200)
    args = parser.parse_args()
    use_build(args.build)
    from conftest import Run, StandIn, control, wait_for  # noqa: E402
    from test_attach_menu import HOLD_CHOOSER, choose_in_chooser, open_chat  # noqa: E402

    work = Path(tempfile.mkdtemp(prefix="bench-upload-"))
    size = args.megabytes * 1000 * 1000
    picked = work / "big.bin"
    with open(picked, "wb") as out:
        block = os.urandom(1 << 20)
        left = size
        while left > 0:
            out.write(block[: min(left, len(block))])
            left -= len(block)
            block = block[1:] + block[:1]
    home = work / "home"
    stand_in = StandIn()
    run = None
    try:
        config = json.load(open(stand_in.info["config_file"]))
        media_host = config["services"]["media_host"]
        ca_file = config["services"]["test_ca_file"]
        control(stand_in, "PUT", "/state/media/uploads", {"part_bytes": PART_BYTES})
        runs = []

        def launch(binary, env=None):
            runs.append(Run(binary, home, "bench-upload", [], env).start())
            return runs[-1]

        run = open_chat(launch, home, stand_in)
        run.script(HOLD_CHOOSER)
        run.session.find_element("css selector", "[data-app-test='composer-attach']").click()
        wait_for(lambda: run.session.find_elements("css selector", "[data-attach-entry='File']"), what="the menu")

        idle_kib = web_process_peak_kib(run.process.pid, "VmRSS")
        start = time.monotonic()
        clicked_at = time.time()
        run.session.find_element("css selector", "[data-attach-entry='File']").click()
        choose_in_chooser(run, picked)
        # When the staging ended: the placeholder row shows once the file is in IndexedDB.
        staged = []

        def message_sent():
            if not staged and run.script(
                    "return !!document.querySelector('#chat-messages-scroll [data-pending-media]');"):
                staged.append(time.time())
            return control(stand_in, "GET", "/state/sent-messages")["messages"]

        sent = wait_for(message_sent, timeout=600, interval=0.05, what="the file's message")
        ours = time.monotonic() - start
        peak_kib = web_process_peak_kib(run.process.pid)
        # What the web process still holds once the message is out (a GC
        # given a few seconds to run).
        time.sleep(5)
        kept_kib = web_process_peak_kib(run.process.pid, "VmRSS")
        body = sent[0]["body"]
        assert body.startswith(f"[file:https://{media_host}/v1/media/blob/generations/"), body
        # Where the time went: when each request of the upload reached the stand-in.
        steps = [(r["path"].split("/")[3] if r["path"].startswith("/v1/media/") else r["path"], r["time"])
                 for r in control(stand_in, "GET", "/requests?service=media")["requests"]]
        steps += [(r["path"], r["time"]) for r in control(stand_in, "GET", "/requests?service=chat_api")["requests"]
                  if r["path"] == "/v1/messages"]
        steps += [("staged (the placeholder row shows)", t) for t in staged]
        steps = sorted((t - clicked_at, name) for name, t in steps if t >= clicked_at)
        uploads = control(stand_in, "GET", "/state/media/uploads")
        [stored] = uploads["stored"]
        assert stored["size"] == size

        # The baseline: one hash pass, one transfer of the same file to the same route.
        token = secrets.token_hex(32)
        start = time.monotonic()
        digest = subprocess.run(["sha256sum", str(picked)], check=True, capture_output=True, text=True).stdout.split()[0]
        control(stand_in, "PUT", f"/state/media/sessions/{token}",
                {"size": size, "part_bytes": size, "content_hash": digest, "landed": [], "verify": True})
        subprocess.run(["curl", "-sS", "--fail", "--cacert", ca_file, "-T", str(picked),
                        f"https://{media_host}/v1/media/proxy-put-part/{token}/1"], check=True, capture_output=True)
        # The stand-in joins and hashes the parts at the finish, for ours as for this.
        finish = urllib.request.Request(f"{stand_in.info['control']}/state/media/sessions/{token}/finish",
                                        method="POST")
        with urllib.request.urlopen(finish, timeout=300) as answer:
            finished = json.load(answer)
        baseline = time.monotonic() - start
        assert finished["content_hash"] == digest, finished
        assert digest == stored["content_hash"]
    finally:
        if run is not None:
            run.stop()
        stand_in.stop()
        shutil.rmtree(work, ignore_errors=True)

    print(f"{args.megabytes} MB from the attachment menu until the message is sent: {ours * 1000:,.0f} ms")
    print(f"sha256sum + curl -T of the same file to the same route + the stand-in's finish: {baseline * 1000:,.0f} ms")
    for offset, name in steps:
        print(f"  {offset * 1000:8,.0f} ms after the click: {name}")
    print(f"ratio {ours / baseline:.2f} (target <= 2: {'met' if ours / baseline <= 2 else 'NOT met'}); "
          f"web process peak RSS {peak_kib / 1024:,.0f} MiB, {(peak_kib - idle_kib) / 1024:+,.0f} MiB over its "
          f"resident size before the click ({idle_kib / 1024:,.0f} MiB); {(kept_kib - idle_kib) / 1024:+,.0f} MiB "
          f"kept 5 s after the message (targets +64 and at most +16 kept: "
          f"{'met' if peak_kib - idle_kib <= 64 * 1024 and kept_kib - idle_kib <= 16 * 1024 else 'NOT met'})")


if __name__ == "__main__":
    main()
