"""The PIN gate in the real program: a PIN set on the OCD Easy on Brain page
with "Lock on app open" locks the next start; the keyboard reaches nothing
beneath the lock; a wrong PIN is refused, the right one unlocks; and "Forgot
PIN? Sign out" returns to sign-in."""

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.keys import Keys

import base64

from conftest import PROGRAM, click_xpath, control, seed_store, session_value, wait_for
from test_first_screens import click_tab, wait_screen

LOCK = "ocd-app-lock"


def press_digits(run, within, digits):
    for digit in digits:
        click_xpath(run, f"//*[@id='{within}']//button[normalize-space(text())='{digit}']")


def state_pushes(stand_in):
    answer = control(stand_in, "GET", "/requests?service=chat_api")
    return [base64.b64decode(r["body_base64"]) for r in answer["requests"]
            if r["path"] == "/v1/me/state" and r["method"] == "POST"]


def lock_shows(run):
    return run.has_element(LOCK)


def focus_outside_lock(run):
    return run.script(
        "const a = document.activeElement; const lock = document.getElementById(arguments[0]);"
        " return !!a && a !== document.body && a !== document.documentElement && !(lock && lock.contains(a));",
        LOCK,
    )


def open_ocd_page(launch, home, stand_in):
    """Starts signed in and opens the OCD Easy on Brain page from Settings."""
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", "#settings-entry-ocd-easy-on-brain").click()
    run.wait_element("ocd-easy-on-brain")
    return run


def test_the_app_lock_guards_the_next_start(launch, home, stand_in):
    run = open_ocd_page(launch, home, stand_in)
    run.session.find_element("css selector", "#ocd-pin-open").click()
    press_digits(run, "ocd-easy-on-brain", "123456")  # moves on to the confirm field
    press_digits(run, "ocd-easy-on-brain", "123456")
    run.session.find_element("css selector", "#ocd-pin-save").click()
    wait_for(lambda: run.has_element("ocd-pin-open") and run.text("ocd-pin-open") == "Change", what="the PIN saved")
    run.session.find_element("css selector", "[data-setting='app_lock'] > :last-child").click()
    # This run was never unlocked, so the lock shows at once.
    run.wait_element(LOCK)
    # The switches follow the account: the next start pulls them from the
    # server, so the change has to reach it first.
    wait_for(lambda: any(b"\x0a\x08app_lock\x10\x01" in body for body in state_pushes(stand_in)), timeout=20,
             what="the switch pushed")
    assert run.close() == 0

    locked = launch(PROGRAM, env=stand_in.env)
    locked.wait_element(LOCK)
    locked.screenshot("app-lock")
    body = locked.session.find_element("css selector", "body")
    body.click()
    for _ in range(25):
        ActionChains(locked.session).send_keys(Keys.TAB).perform()
        assert not focus_outside_lock(locked), "Tab reached the content beneath the lock"
    assert locked.script("return document.getElementById('app-frame').inert;") is True

    press_digits(locked, LOCK, "000000")
    locked.session.find_element("css selector", "#ocd-app-lock-unlock").click()
    wait_for(lambda: "Wrong PIN." in (locked.text(LOCK) or ""), what="the wrong-PIN line")
    click_xpath(locked, f"//*[@id='{LOCK}']//button[normalize-space(text())='Clear all']")
    press_digits(locked, LOCK, "123456")
    locked.session.find_element("css selector", "#ocd-app-lock-unlock").click()
    wait_for(lambda: not lock_shows(locked), what="the lock to go")
    wait_for(lambda: locked.script("return document.getElementById('app-frame').inert;") is False,
             what="the content reachable again")
    assert locked.close() == 0

    again = launch(PROGRAM, env=stand_in.env)
    again.wait_element(LOCK)
    again.session.find_element("css selector", "#ocd-app-lock-sign-out").click()
    wait_screen(again, "screen-sign-in")
    assert not lock_shows(again)
    assert again.close() == 0
