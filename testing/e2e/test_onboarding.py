"""Onboarding in the real program against the stand-in: a pending sign-up
stored before start opens the screen; a name, a country picked from the list
and a number complete the account, which lands on the main screen with the
country the user picked."""

import json
import urllib.request

from conftest import PROGRAM, pending_signup_value, seed_store, wait_for
from test_first_screens import wait_screen

ACCOUNT = "tavikaccountid-e2e-onboarding"


def account_record(stand_in, account):
    with urllib.request.urlopen(f"{stand_in.info['control']}/state/me/{account}", timeout=5) as answer:
        return json.load(answer)


def test_a_pending_sign_up_completes_with_the_picked_country(launch, home, stand_in):
    seed_store(home, {"app_pending_signup": pending_signup_value("signup-token", "new@example.invalid")})
    # Each answer waits a little, so the busy label can be seen.
    stand_in.put_state("finalize-signup", {"tavikaccountid": ACCOUNT, "email": "new@example.invalid", "delay_ms": 1500})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-onboarding")
    run.wait_text("onboarding-subtitle", "Signed in as new@example.invalid. A couple of things before we go.")

    run.session.find_element("id", "onboarding-name").send_keys("Anna Lee")
    run.session.find_element("id", "onboarding-country-button").click()
    run.wait_element("onboarding-country-list")
    run.screenshot("onboarding-country-list")
    run.session.find_element(
        "xpath", "//div[@id='onboarding-country-list']/div[span[text()='United Kingdom']]"
    ).click()
    wait_for(lambda: not run.has_element("onboarding-country-list"), what="the list to close")
    assert "+44" in run.text("onboarding-country-button")
    run.session.find_element("id", "onboarding-phone").send_keys("7781 123456")
    wait_for(lambda: run.script("return document.getElementById('onboarding-phone').value;") == "7781123456",
             what="the digits of the number")
    wait_for(lambda: run.script("return !document.getElementById('onboarding-continue').disabled;"),
             what="Continue to be enabled")
    assert run.script("return document.getElementById('onboarding-name').value;") == "Anna Lee"
    run.screenshot("onboarding-filled")

    run.session.find_element("id", "onboarding-continue").click()
    run.wait_text("onboarding-continue", "Creating account\u2026")
    wait_screen(run, "screen-home-feed")
    run.screenshot("onboarding-done-home")

    signups = [r for r in stand_in.requests("accounts", "/auth/finalize-signup") if r["method"] == "POST"]
    assert len(signups) == 1
    sent = json.loads(signups[0]["body_text"])
    assert sent["pending_signup_token"] == "signup-token"
    assert sent["phone"] == "+447781123456"
    assert sent["handle_suggestion"].count("-") == 2
    wait_for(lambda: account_record(stand_in, ACCOUNT).get("country") == "United Kingdom", what="the country")
    record = account_record(stand_in, ACCOUNT)
    assert record["display_name"] == "Anna Lee"
    assert record["phone"] == "+447781123456"
    assert run.close() == 0
