"""Law Enforcement mode across a restart, in the real program: a session
whose mode is on with a stored inspection signs in to the mode again at
start, starts the inspection again on the service and loads the inspected
account's eleven parts in their order; the Chats tab then lists the
inspected account's chats and the contacts screen's Friend List its
friends. A restart whose sign-in check is refused leaves
the mode and shows the sign-in screen, which stays: the store keeps neither
the mode nor the target, and the inspection is not started again."""

import time

from conftest import PROGRAM, control, control_get, proto_fields, proto_record, seed_store, session_value, stored_values, wait_for
from test_chat_list import jwt_for, row_ids
from test_first_screens import click_tab, shown_screen, wait_screen

OWN = "tavikaccountid5"
SUSPECT = "tavikaccountid77"
PARTS = ["state", "groups", "dm-channels", "devices", "chat-view", "saved", "home-events", "brainrot", "friends",
         "account", "archives"]


def seed_suspect(stand_in):
    now_ms = int(time.time() * 1000)
    control(stand_in, "PUT", f"/state/me/{SUSPECT}", {"username": "suspect", "display_name": "Sam Suspect"})
    control(stand_in, "PUT", f"/state/le/targets/{SUSPECT}", {
        "groups": [{"id": "grp-suspect-crew", "name": "Suspect Crew", "bio": "Meets on Fridays",
                    "created_at": now_ms // 1000 - 3600}],
        "dm_channels": [{"channel_id": "app-dm:tavikaccountid77:tavikaccountid78",
                         "peer_tavikaccountid": "tavikaccountid78", "peer_username": "mo",
                         "peer_display_name": "Mo Accomplice", "last_message": "see you at nine"}],
        "friends": {"accepted": ["tavikaccountid78"],
                    "accepted_rich": [{"tavikaccountid": "tavikaccountid78", "username": "mo"}]},
        "saved": [{"message_id": 41, "channel_id": "grp-suspect-crew", "body": "the plan, saved",
                   "source_name": "Suspect Crew", "saved_at_ms": now_ms - 60_000, "is_group": True}],
    })


def le_requests(stand_in):
    paths = []
    for request in control_get(stand_in, "requests?service=chat_api")["requests"]:
        path = request["path"]
        if path == "/v1/le/login" or path.startswith("/v1/le/inspect/"):
            paths.append(path)
    return paths


def test_a_stored_inspection_is_resumed_and_then_left_when_refused(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_suspect(stand_in)
    seed_store(home, {
        "tavikaccountid_session": session_value(OWN, jwt_for(OWN)),
        "app.le.session_active": proto_record({1: True}),  # BoolValue
        "app.le.inspecting": proto_fields({1: SUSPECT, 2: "suspect", 3: "case-7"}),  # LeInspectionState
    })
    run = launch(PROGRAM, env=stand_in.env)
    expected = ["/v1/le/login", "/v1/le/inspect/start"] + [f"/v1/le/inspect/{p}" for p in PARTS]
    wait_for(lambda: le_requests(stand_in) == expected, timeout=30, what="the resumed inspection's requests")
    for request in stand_in.requests("chat_api", "/v1/le/inspect/groups"):
        assert request["query"] == f"target={SUSPECT}"

    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: {"grp-suspect-crew", "app-dm:tavikaccountid77:tavikaccountid78"} <= set(row_ids(run)),
             timeout=20, what="the inspected account's chats")
    titles = run.script("return Array.from(document.querySelectorAll('#chat-list-rows .chat-row-title'))"
                        ".map(e => e.textContent);")
    assert "Suspect Crew" in titles and "Mo Accomplice" in titles
    run.screenshot("le-inspection-resumed-chats")

    # The contacts screen's Friend List shows the inspected account's friends.
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    wait_for(lambda: run.script("const t = document.getElementById('contacts-tab-1');"
                                "if (t) t.click(); return !!t;"), what="the Friend List tab")
    wait_for(lambda: run.script("return Array.from(document.querySelectorAll('.contacts-friend-name'))"
                                ".map(e => e.textContent);") == ["mo"], timeout=20,
             what="the inspected account's friend")
    run.screenshot("le-inspection-friend-list")
    assert run.close() == 0

    # The next start finds the inspector's access gone: the mode and the
    # target leave the store, and no inspection is started again.
    control(stand_in, "PUT", "/state/le-login", {"ok": False})
    starts_before = len(stand_in.requests("chat_api", "/v1/le/inspect/start"))
    logins_before = len(stand_in.requests("chat_api", "/v1/le/login"))
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: len(stand_in.requests("chat_api", "/v1/le/login")) > logins_before, timeout=20,
             what="the sign-in check")

    def left_mode():
        values = stored_values(home)
        return "app.le.inspecting" not in values and values.get("app.le.session_active") in (None, b"")

    wait_for(left_mode, timeout=20, what="the mode and the target leaving the store")
    # The sign-in screen shows and stays, though the account is still signed in.
    wait_screen(run, "screen-sign-in")
    time.sleep(2)
    assert shown_screen(run) == "screen-sign-in"
    run.screenshot("le-inspection-refused-left-mode")
    assert run.close() == 0
    assert left_mode()
    assert len(stand_in.requests("chat_api", "/v1/le/inspect/start")) == starts_before
