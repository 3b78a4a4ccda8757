"""The inspector's side of an inspection in the real program: Settings →
"Law Enforcement Log" lists what the inspector did, newest first, and "Load
more" brings the older page; a long press on a chat row only says that this
cannot be done, and a message the own account had queued waits through the
outbox's rounds without anything being written to the service."""

import time

from conftest import PROGRAM, control, control_get, proto_fields, proto_record, seed_store, session_value, wait_for
from test_chat_list import jwt_for, row_ids
from test_first_screens import click_tab, wait_screen
from test_le_inspection import OWN, SUSPECT, seed_suspect
from test_message_menu import hold

REFUSAL = "You can't do this in law enforcement mode"
# Requests that change nothing on the service although they are no GET.
NON_WRITES = {"/v1/accounts/by-tavikaccountids", "/v1/presence/batch", "/session"}


def log_entries(count, now_ms):
    entries = []
    for n in range(count, 0, -1):
        action = ("search", "inspect_start", "inspect_end")[n % 3]
        entry = {"id": n, "action": action, "case_ref": f"case-{n}", "at_ms": now_ms - (count - n) * 60_000}
        if action == "search":
            entry["query"] = f"suspect {n}"
        else:
            entry["target_tavikaccountid"] = SUSPECT
        entries.append(entry)
    return entries


def queued_message(nonce, channel, body):
    entry = proto_record({1: nonce, 2: channel, 3: body, 6: int(time.time() * 1000) - 60_000})
    return proto_record({1: [entry]})  # OutboxEntriesList


def writes(stand_in):
    found = []
    for request in control_get(stand_in, "requests")["requests"]:
        if request["method"] == "GET" or request["path"].startswith("/v1/le/") or request["path"] in NON_WRITES:
            continue
        found.append(f"{request['method']} {request['service']} {request['path']}")
    return found


def test_the_log_pages_and_nothing_is_written_while_inspecting(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_suspect(stand_in)
    now_ms = int(time.time() * 1000)
    control(stand_in, "PUT", "/state/le/activity-log", {"entries": log_entries(130, now_ms)})
    seed_store(home, {
        "tavikaccountid_session": session_value(OWN, jwt_for(OWN)),
        "app.le.session_active": proto_record({1: True}),  # BoolValue
        "app.le.inspecting": proto_fields({1: SUSPECT, 2: "suspect", 3: "case-7"}),  # LeInspectionState
        "app.chat.outbox": queued_message("0123456789abcdef0123456789abcdef", "grp-suspect-crew",
                                          "queued before the inspection"),
    })
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: stand_in.requests("chat_api", "/v1/le/inspect/archives"), timeout=30,
             what="the inspection's load")

    # Settings → "Law Enforcement Log".
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    wait_for(lambda: run.script("const e = document.querySelector(\"[data-app-test='settings-le-log']\");"
                                "if (e) e.click(); return !!e;"), what="the Law Enforcement Log entry")
    rows = "return document.querySelectorAll('[data-le-activity-row]').length;"
    wait_for(lambda: run.script(rows) == 100, timeout=20, what="the newest page of the log")
    first = run.script("return document.querySelector(\"[data-le-activity-row='0']\").textContent;")
    assert first.startswith("Started inspecting tavikaccountid77") and first.endswith(" · Case: case-130"), first
    second = run.script("return document.querySelector(\"[data-le-activity-row='1']\").textContent;")
    assert second.startswith("Searched \u201csuspect 129\u201d"), second
    run.screenshot("le-activity-log-first-page")
    run.script("document.querySelector(\"[data-app-test='le-activity-log-more']\").click();")
    wait_for(lambda: run.script(rows) == 130, timeout=20, what="the older page of the log")
    assert not run.script("return !!document.querySelector(\"[data-app-test='le-activity-log-more']\");")
    queries = [r["query"] for r in stand_in.requests("chat_api", "/v1/le/activity-log")]
    assert queries == ["limit=100", "limit=100&before=31"], queries
    run.script("document.querySelector(\"[data-le-activity-row='129']\").scrollIntoView();")
    run.screenshot("le-activity-log-older-page")
    run.script("document.querySelector('[data-settings-le-log-close]').click();")

    # A long press on an inspected chat row only shows the refusal.
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: "grp-suspect-crew" in row_ids(run), timeout=20, what="the inspected account's chats")
    hold(run, run.session.find_element("css selector", ".chat-row[data-chat-id='grp-suspect-crew']"), 700)
    toast = "return [...document.getElementById('app-frame').children].some(e => e.textContent === arguments[0]);"
    wait_for(lambda: run.script(toast, REFUSAL), timeout=5, what="the refusal toast")
    run.screenshot("le-inspection-row-refused")

    # The outbox's first pass comes 3 s after start, its next rounds at least
    # 8 s apart: the queued message waits through them, and nothing is written.
    time.sleep(20)
    assert writes(stand_in) == []
    assert [r for r in stand_in.requests("chat_api", "/v1/messages") if r["method"] != "GET"] == []
    run.screenshot("le-inspection-nothing-written")
    assert run.close() == 0
