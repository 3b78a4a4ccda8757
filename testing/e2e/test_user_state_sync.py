"""The user-state push in the real program against the stand-in: once the
start-up pull has been applied, a gate switch changed on the OCD Easy on
Brain page goes to POST /v1/me/state, and the UserStateChanged notice follows
on the realtime channel."""

import base64

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_first_screens import click_tab, wait_screen


def state_posts(stand_in):
    answer = control(stand_in, "GET", "/requests?service=chat_api")
    return [r for r in answer["requests"] if r["path"] == "/v1/me/state" and r["method"] == "POST"]


def notices(stand_in):
    sessions = control(stand_in, "GET", "/realtime")["sessions"]
    return [f for s in sessions for f in s["frames"] if f.get("arm") == "user_state_changed"]


def test_a_changed_gate_switch_is_pushed_and_announced(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", "#settings-entry-ocd-easy-on-brain").click()
    run.wait_element("ocd-easy-on-brain")
    # The start-up pull has answered before the page's first render asks for nothing.
    wait_for(
        lambda: any(r["path"] == "/v1/me/state" for r in control(stand_in, "GET", "/requests?service=chat_api")["requests"]),
        timeout=20,
        what="the start-up pull",
    )
    assert state_posts(stand_in) == []
    run.session.find_element("css selector", "[data-setting='send_gif'] > :last-child").click()
    wait_for(lambda: len(state_posts(stand_in)) == 1, timeout=20, what="one push")
    body = base64.b64decode(state_posts(stand_in)[0]["body_base64"])
    # ocd_gates entry {1: "send_gif", 2: true}
    assert b"\x0a\x08send_gif\x10\x01" in body
    wait_for(lambda: len(notices(stand_in)) == 1, timeout=20, what="the UserStateChanged frame")
    run.screenshot("user-state-pushed")
    assert len(state_posts(stand_in)) == 1
    assert run.close() == 0
