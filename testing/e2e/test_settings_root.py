"""The Settings tab's root page in the real program: its rows and cards, the
"Still in beta" dialog, the "OCD Easy on Brain" page and back, "Revisit
Bootcamp" (left with "Enter" without agreeing again), and Sign Out through the
Log Out dialog to the sign-in screen."""

from conftest import PROGRAM, click_settled, seed_store, session_value, wait_for
from test_first_screens import click_tab, wait_screen


def by_test(run, name):
    return run.session.find_element("css selector", f'[data-app-test="{name}"]')


def present(run, selector):
    return run.script("return !!document.querySelector(arguments[0]);", selector)


def test_settings_root_dialogs_pin_page_and_sign_out(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    texts = run.script("return document.getElementById('screen-contacts').innerText;")
    for expected in ("ACCOUNT SETTINGS", "APP SETTINGS", "OCD Easy on Brain", "Chat Privacy Notice",
                     "Tavik Chat version", "1.0.37", "Tavik Account ID", "tavikaccountid5", "Sign Out"):
        assert expected in texts, expected
    run.screenshot("settings-root")

    click_settled(run, run.session.find_element("id", "settings-entry-still-in-beta"))
    wait_for(lambda: present(run, '[data-modal="beta"]'), what="the beta dialog")
    run.screenshot("settings-beta-dialog")
    # A click inside the card keeps it; "Got it" closes it.
    run.session.find_element("css selector", '[data-modal-card="beta"]').click()
    assert present(run, '[data-modal="beta"]')
    run.session.find_element("css selector", '[data-dialog-button="beta"]').click()
    wait_for(lambda: not present(run, '[data-modal="beta"]'), what="the beta dialog closed")

    click_settled(run, run.session.find_element("id", "settings-entry-ocd-easy-on-brain"))
    wait_for(lambda: present(run, "#ocd-easy-on-brain"), what="the PIN page")
    assert run.script("return document.getElementById('settings-title').textContent;") == "OCD Easy on Brain"
    run.screenshot("settings-ocd-page")
    run.session.find_element("id", "settings-back").click()
    wait_for(lambda: present(run, "[data-settings-root]"), what="back on the root")

    # The steps were agreed to on signing in: a revisit can be left at once.
    click_settled(run, run.session.find_element("id", "settings-app-entry-revisit-bootcamp"))
    enter = "//button[normalize-space()='Enter']"
    wait_for(lambda: run.session.find_elements("xpath", enter), what="the bootcamp page")
    assert not run.session.find_elements("xpath", "//button[normalize-space()='I Agree']")
    assert run.session.find_element("xpath", enter).is_enabled()
    run.screenshot("settings-revisit-bootcamp")
    run.session.find_element("xpath", enter).click()
    wait_for(lambda: not run.session.find_elements("xpath", enter), what="the bootcamp page to close")

    click_settled(run, by_test(run, "settings-sign-out"))
    wait_for(lambda: present(run, '[data-modal="log-out"]'), what="the log-out dialog")
    run.screenshot("settings-log-out-dialog")
    by_test(run, "settings-log-out-confirm").click()
    wait_screen(run, "screen-sign-in")
    assert run.close() == 0


def test_terms_of_use_opens_with_its_text_and_a_page_that_cannot_load_says_so(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")

    click_settled(run, by_test(run, "settings-footer-terms-of-use"))
    site = f"https://{stand_in.info['site']}"
    frame = wait_for(lambda: run.session.find_elements("css selector", f'iframe[src="{site}/terms/"]'),
                     what="the Terms of Use frame")[0]
    run.session.switch_to.frame(frame)
    wait_for(lambda: "These are the Terms of Use" in (run.script("return document.body.innerText;") or ""),
             timeout=20, what="the Terms of Use text")
    run.session.switch_to.default_content()
    assert not present(run, '[data-app-test="web-page-error"]')
    run.screenshot("settings-terms-of-use")
    run.session.find_element("css selector", '[data-settings-layer-back="web-page"]').click()
    wait_for(lambda: not present(run, '[data-settings-layer="web-page"]'), what="back on the root")

    # A page the site cannot serve shows the error line in place of a blank frame.
    stand_in.add_fault({"service": "site", "path": "/privacy/", "status": 503})
    click_settled(run, by_test(run, "settings-footer-privacy-policy"))
    wait_for(lambda: present(run, '[data-app-test="web-page-error"]'), timeout=20, what="the error line")
    assert "couldn't be loaded" in run.script(
        "return document.querySelector('[data-app-test=\"web-page-error\"]').textContent;")
    run.screenshot("settings-web-page-error")
    assert run.close() == 0
