"""The user-state push in the real program against the stand-in: once the
start-up pull has been applied, what the start owed goes out, a PIN and a gate
switch set on the OCD Easy on Brain page go to POST /v1/me/state, and each
push is followed by the UserStateChanged notice on the realtime channel."""

import base64

from conftest import control, wait_for
from test_pin_gate import open_ocd_page, press_digits


def state_posts(stand_in):
    answer = control(stand_in, "GET", "/requests?service=chat_api")
    return [r for r in answer["requests"] if r["path"] == "/v1/me/state" and r["method"] == "POST"]


def notices(stand_in):
    sessions = control(stand_in, "GET", "/realtime")["sessions"]
    return [f for s in sessions for f in s["frames"] if f.get("arm") == "user_state_changed"]


def test_a_changed_gate_switch_is_pushed_and_announced(launch, home, stand_in):
    run = open_ocd_page(launch, home, stand_in)
    # The start-up pull has been applied, and what it owed (the start's
    # lootbox credit asks for a push) went out.
    wait_for(lambda: len(state_posts(stand_in)) == 1, timeout=20, what="the start-up push")
    wait_for(lambda: len(notices(stand_in)) == 1, timeout=20, what="its UserStateChanged frame")
    # A gate switch needs a PIN.
    run.session.find_element("css selector", "#ocd-pin-open").click()
    press_digits(run, "ocd-easy-on-brain", "123456")
    press_digits(run, "ocd-easy-on-brain", "123456")
    run.session.find_element("css selector", "#ocd-pin-save").click()
    wait_for(lambda: run.text("ocd-pin-open") == "Change", what="the PIN saved")
    run.session.find_element("css selector", "[data-setting='send_gif'] > :last-child").click()
    # ocd_gates entry {1: "send_gif", 2: true}
    wait_for(lambda: any(b"\x0a\x08send_gif\x10\x01" in base64.b64decode(p["body_base64"]) for p in state_posts(stand_in)),
             timeout=20, what="the switch pushed")
    # Each push that went out is announced once.
    wait_for(lambda: len(notices(stand_in)) == len(state_posts(stand_in)), timeout=20, what="the UserStateChanged frames")
    run.screenshot("user-state-pushed")
    assert run.close() == 0
