#!/usr/bin/env python3
"""Fails for a detached task that could outlive its account's session.

A task the product starts detached for the signed-in account is started
with identity::spawn_for_session (src/ui/state/identity/session_tasks.h),
which ends it when that session ends, so nothing it writes lands in the
next account. A product function that names veltra::spawn_detached itself
(a call, split over lines or not, or its address taken for a pointer, an
alias or a wrapper that calls it later) is listed below with the reason its
tasks may run on: they start the session, run while signed out, or end the
call or the channel on their own. The code is read as the compiler reads
it: comments and string literals are no code, lines do not end a call.

Usage: check_detached_tasks.py <source root>
"""

import pathlib
import re
import sys

NAME = "spawn_detached"
SKIP_PARTS = {"testing", "third_party", "bench", "fuzz"}

# "file::function" -> why the detached tasks it starts are not the session's
ALLOWED = {
    "src/ui/app/wiring.cpp::install_call_log":
        "the call's end report, sent by the hang-up that a sign-out makes first",
    "src/ui/boot_modals/ban_notice_modal.cpp::moderation_notice":
        "an appeal of a ban, which has already ended the session",
    "src/ui/boot_modals/ban_override_card.cpp::BanOverrideCard":
        "an appeal of a ban, which has already ended the session",
    "src/ui/call_runtime/engine/call_engine_steps.cpp::arm_relay_fallback":
        "the call engine: a sign-out hangs up first, and each step checks its call id",
    "src/ui/call_runtime/engine/call_flows.cpp::start_call":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_flows.cpp::spawn_join_call":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_flows.cpp::accept_incoming_call":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_flows.cpp::answer_call":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_relay_moves.cpp::rejoin_relay_room":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_script_driver.cpp::send_reacquire":
        "the call engine's peer script: it ends with the peer",
    "src/ui/call_runtime/engine/call_script_driver.cpp::send_sequenced_command":
        "the call engine's peer script: it ends with the peer",
    "src/ui/call_runtime/engine/call_script_driver.cpp::start_call_event_pump":
        "the call engine's peer script: it ends with the peer",
    "src/ui/call_runtime/engine/call_signalling.cpp::handle_call_signal_frame":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_signalling.cpp::handle_room_frame":
        "the call engine: a sign-out hangs up first",
    "src/ui/call_runtime/engine/call_watch.cpp::watch_live_call":
        "the call engine: the watch ends with its call",
    "src/ui/call_runtime/realtime_channel.cpp::schedule_realtime_reconnect":
        "the realtime channel's own tasks: its connect generation drops a superseded session's events, and a sign-out closes the channel",
    "src/ui/call_runtime/realtime_channel.cpp::connect_now":
        "the realtime channel's own tasks: its connect generation drops a superseded session's events, and a sign-out closes the channel",
    "src/ui/call_runtime/realtime_channel.cpp::schedule_wire_flush":
        "the realtime channel's own tasks: its connect generation drops a superseded session's events, and a sign-out closes the channel",
    "src/ui/call_webrtc_native/call_frames.cpp::next_after":
        "a call's media frames: they end with the peer",
    "src/ui/call_webrtc_native/call_peer.cpp::start_probe":
        "a call's media probe: it ends with the peer",
    "src/ui/le_login/le_login_actions.cpp::check_le_access":
        "the inspector's sign-in, no account session",
    "src/ui/le_search/le_search_actions.cpp::le_search_submit":
        "the inspector's search; an inspection is no account session",
    "src/ui/le_search/le_search_actions.cpp::le_inspect_submit":
        "the inspector's search; an inspection is no account session",
    "src/ui/login/screen/login_screen.cpp::use_login_screen_effects":
        "signs in: runs while signed out and lands the session",
    "src/ui/login/screen/login_screen_actions.cpp::start_flow":
        "signs in: runs while signed out and lands the session",
    "src/ui/login/screen/login_screen_actions.cpp::submit_reviewer":
        "signs in: runs while signed out and lands the session",
    "src/ui/login/screen/login_screen_actions.cpp::forgot_login_pin":
        "signs in: runs while signed out and lands the session",
    "src/ui/onboarding/onboarding_screen.cpp::OnboardingScreen":
        "completes a sign-up: the session it lands would end it",
    "src/ui/state/identity/session_tasks.cpp::spawn_for_session":
        "the session guard itself: a task spawned while signed out belongs to no session and runs on",
    "src/ui/state/le_mode/le_mode.cpp::enter_le_inspection":
        "the inspection's load; its generation ends it when the inspection changes",
}

IDENTIFIER = re.compile(r"[A-Za-z_]\w*")
KEYWORDS_BEFORE_PAREN = {"if", "for", "while", "switch", "catch", "return", "sizeof", "decltype", "alignof",
                         "noexcept", "requires", "static_assert", "throw"}


def code_of(text: str) -> str:
    """The text with comments, string and character literals blanked (newlines
    kept, so that offsets still give line numbers)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            out.append(" " * (end - i))
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            open_paren = text.find("(", i + 2)
            delimiter = text[i + 2:open_paren]
            end = text.find(")" + delimiter + '"', open_paren)
            end = n if end < 0 else end + len(delimiter) + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:end]))
            i = end
        elif c in "\"'":
            # A digit separator (1'000) is no literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(" " * (min(j + 1, n) - i))
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def head_name(head: str):
    """The function a body's head declares, or None when the head declares
    none (a namespace, a class, an initialiser)."""
    words = head.split()
    if not words or words[0] in {"namespace", "class", "struct", "union", "enum", "extern"}:
        return None
    depth = 0
    for index, c in enumerate(head):
        if c == "(" and depth == 0:
            before = head[:index].rstrip()
            if before.endswith("operator"):
                return "operator()"
            match = re.search(r"(~?[A-Za-z_]\w*)\s*(<[^()]*>)?$", before)
            if match and match.group(1) not in KEYWORDS_BEFORE_PAREN:
                return match.group(1)
            return None
        if c in "<[":
            depth += 1
        elif c in ">]" and depth > 0:
            depth -= 1
    return None


def mentions(code: str):
    """(line, function) of every mention of the name outside comments and
    strings; the function is the innermost named function around it, or
    "<file scope>"."""
    found = []
    # The scopes open at each point: the function each opened, if any.
    stack = []
    head_start = 0
    for match in re.finditer(r"[{};]|" + IDENTIFIER.pattern, code):
        token = match.group(0)
        if token == "{":
            enclosing = next((name for name in reversed(stack) if name), None)
            name = None if enclosing else head_name(code[head_start:match.start()].strip())
            stack.append(name)
            head_start = match.end()
        elif token == "}":
            if stack:
                stack.pop()
            head_start = match.end()
        elif token == ";":
            head_start = match.end()
        elif token == NAME:
            enclosing = next((name for name in reversed(stack) if name), "<file scope>")
            found.append((code.count("\n", 0, match.start()) + 1, enclosing))
    return found


def product_files(root: pathlib.Path):
    for suffix in (".cpp", ".h"):
        for path in sorted((root / "src").rglob(f"*{suffix}")):
            rel = path.relative_to(root)
            if set(rel.parts) & SKIP_PARTS or path.name.endswith("_test.cpp"):
                continue
            yield rel, path


def unguarded(root: pathlib.Path, allowed_map=None):
    """(unlisted mentions as "file:line (function)", listed entries that no
    mention needs)."""
    allowed_map = ALLOWED if allowed_map is None else allowed_map
    found, used = [], set()
    for rel, path in product_files(root):
        file = rel.as_posix()
        for line, function in mentions(code_of(path.read_text(errors="replace"))):
            key = f"{file}::{function}"
            if key in allowed_map:
                used.add(key)
            else:
                found.append(f"{file}:{line} ({function})")
    stale = [entry for entry in allowed_map if entry not in used]
    return found, stale


def main(argv):
    root = pathlib.Path(argv[1] if len(argv) > 1 else ".").resolve()
    found, stale = unguarded(root)
    for entry in found:
        print(f"{entry}: a detached task without its session: start it with identity::spawn_for_session, "
              "or list the function in scripts/check_detached_tasks.py with the reason it outlives its session")
    for entry in stale:
        print(f"{entry}: listed in scripts/check_detached_tasks.py but names no spawn_detached in the tree")
    return 1 if found or stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
