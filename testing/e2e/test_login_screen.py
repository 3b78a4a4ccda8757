"""The login screen in the real program against the stand-in: the e-mail
link from the form to Home (the address corrected after "Please enter a valid
email", then sent with Enter), the two-step login PIN, which a restart at
the prompt does not skip, a legal page that does not load saying why, and a
link asked for with every connection refused saying so in the program's
words, with the address kept."""

import base64
import json
import socket
from pathlib import Path

from selenium.webdriver.common.keys import Keys

from conftest import PROGRAM, control_get, proto_fields, seed_store, wait_for
from test_first_screens import wait_screen

ACCOUNT = "tavikaccountid-e2e-login"
NO_CONNECTION = "Couldn't reach Tavik. Please check your connection and try again."
ME = {
    "tavikaccountid": ACCOUNT,
    "username": "loginuser",
    "display_name": "Login User",
    "phone": "+6591234567",
    "country": "SG",
    "dob": "1990-01-01",
}


def jwt(account):
    payload = base64.urlsafe_b64encode(json.dumps({"tavikaccountid": account}).encode()).decode().rstrip("=")
    return f"e2e.{payload}.sig"


def test_a_mailed_link_signs_in_and_home_shows(launch, stand_in):
    stand_in.put_state(f"me/{ACCOUNT}", ME)
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-agree").click()
    field = run.session.find_element("id", "login-email")
    field.send_keys("  link")
    run.session.find_element("id", "login-send").click()
    run.wait_text("login-error", "Please enter a valid email")
    field.send_keys("@tavik.test ")
    wait_for(lambda: not run.has_element("login-error"), what="the error line to go")
    field.send_keys(Keys.ENTER)

    wait_for(lambda: run.has_element("login-code"), what="the code")
    every = control_get(stand_in, "state/sign-in/attempts")["attempts"]
    attempts = [a for a in every if a["email"] == "link@tavik.test"]
    assert len(attempts) == 1, every
    run.wait_text("login-code", attempts[0]["pin"])
    assert run.text("login-resend").startswith("Resend in 0")
    run.screenshot("login_link_waiting")

    stand_in.put_state(f"sign-in/attempts/{attempts[0]['attempt_id']}", {"status": "session", "tavikaccountid": ACCOUNT})
    wait_screen(run, "screen-home-feed")
    run.screenshot("login_link_home")
    assert run.close() == 0


def pin_session(home, token):
    seed_store(home, {"tavikaccountid_session": proto_fields({1: ACCOUNT, 3: token, 6: True})})


def press_pin(run, digits):
    for digit in digits:
        run.session.find_element("css selector", f"#login-pin-overlay button[data-key='{digit}']").click()


def test_the_login_pin_is_asked_until_it_passes_even_across_a_restart(launch, stand_in, home):
    stand_in.put_state(f"me/{ACCOUNT}", ME)
    stand_in.put_state(f"login-pins/{ACCOUNT}", {"pin": "246810"})
    pin_session(home, jwt(ACCOUNT))

    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: run.has_element("login-pin-overlay"), what="the two-step overlay")
    press_pin(run, "111111")
    run.wait_text("login-pin-error", "Wrong PIN. 2 tries left.")
    run.screenshot("login_pin_wrong")
    assert run.close() == 0

    again = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: again.has_element("login-pin-overlay"), what="the overlay after a restart")
    press_pin(again, "246810")
    wait_screen(again, "screen-home-feed")
    assert again.close() == 0

    third = launch(PROGRAM, env=stand_in.env)
    wait_screen(third, "screen-home-feed")
    assert not third.has_element("login-pin-overlay")
    assert third.close() == 0


def register_fake_browser(home, stand_in, options=None):
    """Makes fake_browser.py the default browser of the test's home (by
    default following the page into the program)."""
    here = Path(__file__).resolve().parent
    options = options or f"--ca {stand_in.info['ca_file']} --program {PROGRAM}"
    applications = home / ".local" / "share" / "applications"
    applications.mkdir(parents=True, exist_ok=True)
    (applications / "fake-browser.desktop").write_text(
        "[Desktop Entry]\nType=Application\nName=Fake browser\n"
        f"Exec=/usr/bin/python3 {here / 'fake_browser.py'} {options} %u\n"
        "MimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n"
    )
    config = home / ".config"
    config.mkdir(parents=True, exist_ok=True)
    (config / "mimeapps.list").write_text(
        "[Default Applications]\n"
        "x-scheme-handler/https=fake-browser.desktop\nx-scheme-handler/http=fake-browser.desktop\n"
    )


def test_google_through_the_default_browser_reaches_home(launch, stand_in, home):
    stand_in.put_state("me/tavikaccountid-oauth", {**ME, "tavikaccountid": "tavikaccountid-oauth"})
    register_fake_browser(home, stand_in)
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-google").click()
    wait_screen(run, "screen-home-feed")
    exchanges = [r for r in stand_in.requests("accounts", "/auth/session") if r["method"] == "POST"]
    assert len(exchanges) == 1
    run.screenshot("login_google_home")
    assert run.close() == 0


def test_a_legal_page_that_does_not_load_says_why(launch, stand_in):
    stand_in.add_fault({"service": "site", "path": "/terms/", "status": 503, "body": {}, "count": 1})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-terms").click()
    wait_for(lambda: run.script("return !!document.querySelector('#login-legal-viewer [data-app-test=\"web-page-error\"]');"),
             timeout=20, what="the error line in the viewer")
    assert run.script("return document.querySelector('#login-legal-viewer iframe');") is None
    run.screenshot("login_legal_page_error")
    run.session.find_element("id", "login-legal-back").click()
    wait_for(lambda: not run.has_element("login-legal-viewer"), what="the viewer closed")
    assert run.close() == 0


def test_with_every_connection_refused_the_form_says_so_and_keeps_the_address(launch, stand_in, tmp_path):
    with socket.create_server(("127.0.0.1", 0)) as taken:
        refused = f"127.0.0.1:{taken.getsockname()[1]}"  # nothing listens there once it closes
    config = json.loads(Path(stand_in.info["config_file"]).read_text(encoding="utf-8"))
    config["services"].update({"chat_api_host": refused, "accounts_host": refused, "media_host": refused})
    config_file = tmp_path / "config-refused.json"
    config_file.write_text(json.dumps(config), encoding="utf-8")
    run = launch(PROGRAM, env={**stand_in.env, "TAVIK_CONFIG": str(config_file)})
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-agree").click()
    field = run.session.find_element("id", "login-email")
    field.send_keys("avery@tavik.test" + Keys.ENTER)
    run.wait_text("login-error", NO_CONNECTION)
    assert run.script("return document.getElementById('login-email').value;") == "avery@tavik.test"
    run.screenshot("login_no_connection")
    # The button answers again, with the same words.
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.script("return document.getElementById('login-send').disabled;") is False,
             what="the button free again")
    run.wait_text("login-error", NO_CONNECTION)
    assert run.close() == 0
