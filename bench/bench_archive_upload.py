#!/usr/bin/python3
"""The upload of a 128 MiB WhatsApp export's archive, beside `sha256sum` plus
`curl -T` of the same bytes to the same route, in the same run.

Ours: the archive imported in the real program (its first upload refused,
so it waits on the device) and sent from the Log Out dialog, which uploads
what is only on this device: the program walks the body file once to count
and measure, then makes the upload's JSON a piece at a time while curl
sends it. The clock runs from the click on Log Out until the stand-in keeps
the archive. The program's peak resident size (VmHWM, reset just before the
click) is printed beside its resident size before the click.

Baseline: the same upload body (the kept archive's JSON inside the same
keys) written to a file, then `sha256sum` of it and `curl -T` of it as a
POST to the same HTTPS listener and route, which parses and keeps it as it
does ours; curl's own peak resident size beside it.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_archive_upload.py build
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request
from pathlib import Path

from e2e_run import use_build

MIB = 1024 * 1024


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--mebibytes", type=int, default=128)
    args = parser.parse_args()
    use_build(args.build)
    from conftest import Run, StandIn  # noqa: E402
    from test_archive_memory import UPLOAD, upload_a_large_export  # noqa: E402
    from test_archive_import import launch_with_chooser  # noqa: E402
    from test_chat_list import OWN, jwt_for  # noqa: E402

    work = Path(tempfile.mkdtemp(prefix="bench-archive-upload-"))
    home = work / "home"
    stand_in = StandIn()
    runs = []
    try:
        def launch(binary, env=None):
            runs.append(Run(binary, home, "bench-archive-upload", [], env).start())
            return runs[-1]

        run, made, answer_file = launch_with_chooser(launch, home, stand_in, work)
        ours = upload_a_large_export(run, made, answer_file, stand_in, work, args.mebibytes)
        meta = ours["kept"]["meta"]
        # When the upload's request reached the stand-in (its head; the first
        # upload is the refused one): before it, the dialog and the walk that
        # counts and measures the body; after it, the body made and sent and
        # the stand-in's parse.
        asked = stand_in.requests("chat_api", UPLOAD)[-1]["time"] - ours["clicked_at"]

        # The same bytes: the kept archive's JSON inside the upload's keys.
        with urllib.request.urlopen(f"{stand_in.info['control']}/state/archives", timeout=120) as answer:
            [kept] = json.load(answer)["archives"]
        body = work / "upload.json"
        body.write_bytes(json.dumps({key: meta[key] for key in ("source", "display_name", "participant_count",
                                                                 "message_count")}
                                    | {"archive_json": kept["archive_json"]},
                                    ensure_ascii=False, separators=(",", ":")).encode("utf-8"))
        del kept
        config = json.load(open(stand_in.info["config_file"]))
        measure = ("import resource, subprocess, sys\n"
                   "subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL)\n"
                   "print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)")
        start = time.monotonic()
        subprocess.run(["sha256sum", str(body)], check=True, capture_output=True)
        hashed = time.monotonic() - start
        curl_kib = int(subprocess.run(
            [sys.executable, "-c", measure, "curl", "-sS", "--fail", "--cacert", config["services"]["test_ca_file"],
             "-X", "POST", "-T", str(body), "-H", "content-type: application/json",
             "-H", f"authorization: Bearer {jwt_for(OWN)}", "-H", "x-app-device: " + "0" * 32,
             f"https://{stand_in.info['chat_api']}{UPLOAD}"],
            check=True, capture_output=True, text=True).stdout.split()[-1])
        baseline = time.monotonic() - start
        body_bytes = body.stat().st_size
    finally:
        for run in runs:
            run.stop()
        stand_in.stop()
        shutil.rmtree(work, ignore_errors=True)

    grown = (ours["peak"] - ours["idle"]) / MIB
    print(f"upload of a {args.mebibytes} MiB export ({meta['message_count']:,} messages, a {body_bytes / MIB:,.0f} MiB "
          f"body) from the Log Out dialog until the service keeps it: {ours['seconds'] * 1000:,.0f} ms")
    print(f"  its request reached the service {asked * 1000:,.0f} ms after the click")
    print(f"sha256sum + curl -T of the same bytes to the same route: {baseline * 1000:,.0f} ms "
          f"(sha256sum {hashed * 1000:,.0f} ms; curl peak {curl_kib / 1024:,.0f} MiB)")
    print(f"ratio {ours['seconds'] / baseline:.2f}; the program's peak {ours['peak'] / MIB:,.0f} MiB, "
          f"{grown:+,.0f} MiB over its resident size before the click ({ours['idle'] / MIB:,.0f} MiB; "
          f"target +64: {'met' if grown <= 64 else 'NOT met'}); load {os.getloadavg()[0]:.1f}")


if __name__ == "__main__":
    main()
