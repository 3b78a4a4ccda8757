#!/usr/bin/env python3
"""Fails for a detached task that could outlive its account's session.

A task the product starts detached for the signed-in account is started
with identity::spawn_for_session (src/ui/state/identity/session_tasks.h),
which ends it when that session ends, so nothing it writes lands in the
next account. A product file that calls veltra::spawn_detached itself is
listed below with the reason its tasks may run on: they start the session,
run while signed out, or end the call or the channel on their own.

Usage: check_detached_tasks.py <source root>
"""

import pathlib
import re
import sys

SPAWN = re.compile(r"\bspawn_detached\s*\(")
SKIP_PARTS = {"testing", "third_party", "bench", "fuzz"}

# file -> why its detached tasks are not the session's
ALLOWED = {
    "src/ui/login/screen/login_screen.cpp": "signs in: runs while signed out and lands the session",
    "src/ui/login/screen/login_screen_actions.cpp": "signs in: runs while signed out and lands the session",
    "src/ui/onboarding/onboarding_screen.cpp": "completes a sign-up: the session it lands would end it",
    "src/ui/le_login/le_login_actions.cpp": "the inspector's sign-in, no account session",
    "src/ui/le_search/le_search_actions.cpp": "the inspector's search; an inspection is no account session",
    "src/ui/state/identity/session_tasks.cpp": "the session tasks' own home: a task spawned while signed out "
    "belongs to no session and runs on",
    "src/ui/state/le_mode/le_mode.cpp": "the inspection's load; its generation ends it when the inspection changes",
    "src/ui/boot_modals/ban_notice_modal.cpp": "an appeal of a ban, which has already ended the session",
    "src/ui/boot_modals/ban_override_card.cpp": "an appeal of a ban, which has already ended the session",
    "src/ui/app/wiring.cpp": "the call's end report, sent by the hang-up that a sign-out makes first",
    "src/ui/call_runtime/realtime_channel.cpp": "the channel's own connect generation drops a superseded "
    "session's events; a sign-out closes the channel and a reconnect finds no session",
    "src/ui/call_runtime/engine/call_engine_steps.cpp": "the call engine: a sign-out hangs up first, and each step "
    "checks its call id",
    "src/ui/call_runtime/engine/call_flows.cpp": "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_relay_moves.cpp": "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_script_driver.cpp": "the call engine's peer script: it ends with the peer",
    "src/ui/call_runtime/engine/call_signalling.cpp": "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_watch.cpp": "the call engine: the watch ends with its call",
    "src/ui/call_webrtc_native/call_frames.cpp": "a call's media frames: they end with the peer",
    "src/ui/call_webrtc_native/call_peer.cpp": "a call's media probe: it ends with the peer",
}


def product_files(root: pathlib.Path):
    for suffix in (".cpp", ".h"):
        for path in (root / "src").rglob(f"*{suffix}"):
            rel = path.relative_to(root)
            if set(rel.parts) & SKIP_PARTS or path.name.endswith("_test.cpp"):
                continue
            yield rel, path


def unguarded(root: pathlib.Path):
    found = []
    for rel, path in product_files(root):
        if rel.as_posix() in ALLOWED:
            continue
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            if SPAWN.search(line) and not line.lstrip().startswith("//"):
                found.append(f"{rel.as_posix()}:{number}")
    return found


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    found = unguarded(root)
    for entry in found:
        print(f"{entry}: a detached task without its session: start it with identity::spawn_for_session, "
              "or list the file in scripts/check_detached_tasks.py with the reason it outlives its session")
    stale = [name for name in ALLOWED if not (root / name).exists()]
    for name in stale:
        print(f"{name}: listed in scripts/check_detached_tasks.py but not in the tree")
    return 1 if found or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
