"""The login PIN holds the session in the real program against the stand-in:
at a restart at the prompt nothing but the PIN check reaches the services,
whatever the account record lacks, and a browser sign-in whose session needs
the PIN asks for it whether or not its callback URL says so."""

import time

import pytest

from conftest import PROGRAM, control, wait_for
from test_first_screens import shown_screen, wait_screen
from test_login_screen import ACCOUNT, ME, jwt, pin_session, press_pin, register_fake_browser

PIN = "246810"
PIN_CHECK = "/v1/ocd/login-pin/verify"


def requests_beyond_the_pin_check(stand_in):
    every = control(stand_in, "GET", "/requests")["requests"]
    return [f"{r['service']} {r['method']} {r['path']}" for r in every if r["path"] != PIN_CHECK]


@pytest.mark.parametrize("profile", ["complete", "without_phone"])
def test_a_restart_at_the_pin_prompt_uses_the_session_for_nothing_but_the_pin(launch, stand_in, home, profile):
    me = ME if profile == "complete" else {**ME, "phone": ""}
    stand_in.put_state(f"me/{ACCOUNT}", me)
    stand_in.put_state(f"login-pins/{ACCOUNT}", {"pin": PIN})
    pin_session(home, jwt(ACCOUNT))

    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: run.has_element("login-pin-overlay"), what="the PIN prompt")
    # Long enough for the start-up work (profile, lists, realtime) to have
    # gone out if anything ran it.
    time.sleep(4)
    assert run.has_element("login-pin-overlay"), f"the prompt gave way to {shown_screen(run)}"
    assert requests_beyond_the_pin_check(stand_in) == []
    run.screenshot(f"login_pin_hold_{profile}")

    press_pin(run, "111111")
    run.wait_text("login-pin-error", "Wrong PIN. 2 tries left.")
    assert requests_beyond_the_pin_check(stand_in) == []

    press_pin(run, PIN)
    if profile == "complete":
        wait_screen(run, "screen-home-feed")
    else:
        # Onboarding asks for the missing phone only once the PIN passed.
        wait_screen(run, "screen-onboarding")
    wait_for(lambda: any(r.endswith(" /v1/me") for r in requests_beyond_the_pin_check(stand_in)), timeout=20,
             what="the start-up work after the PIN")
    assert run.close() == 0


@pytest.mark.parametrize("kind", ["tokens", "packed"])
def test_a_browser_sign_in_asks_the_pin_its_session_needs_without_the_url_saying_so(launch, stand_in, home, kind):
    oauth_account = "tavikaccountid-oauth"
    stand_in.put_state(f"me/{oauth_account}", {**ME, "tavikaccountid": oauth_account})
    stand_in.put_state(f"login-pins/{oauth_account}", {"pin": PIN})
    # The service's session carries pin_required; the URL leaves pin_required=1 out.
    stand_in.put_state("sign-in", {"oauth": {"kind": kind}})
    register_fake_browser(home, stand_in)
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-google").click()
    wait_for(lambda: run.has_element("login-pin-overlay") or shown_screen(run) == "screen-home-feed", timeout=30,
             what="the browser sign-in landed")
    assert run.has_element("login-pin-overlay"), "the PIN was skipped"
    run.screenshot(f"login_pin_browser_{kind}")
    press_pin(run, PIN)
    wait_screen(run, "screen-home-feed")
    assert run.close() == 0
