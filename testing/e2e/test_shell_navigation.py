"""The shell's handlers in the real program, driven through the Settings
rows: Settings -> Account -> back returns to Settings, and signing out
through the Log Out dialog shows sign-in, also after a restart."""

from conftest import PROGRAM, seed_store, session_value
from test_first_screens import click_tab, wait_screen


def click(run, selector):
    run.session.find_element("css selector", selector).click()


def test_settings_account_back_and_sign_out_survive_a_restart(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", "e2e-token")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    click(run, "#settings-entry-account")
    wait_screen(run, "screen-account")
    # The top bar's back control.
    click(run, "#screen-account > :first-child > :first-child > :first-child")
    wait_screen(run, "screen-contacts")
    click(run, '[data-app-test="settings-sign-out"]')
    click(run, '[data-app-test="settings-log-out-confirm"]')
    wait_screen(run, "screen-sign-in")
    run.screenshot("signed-out")
    assert run.close() == 0

    again = launch(PROGRAM, env=stand_in.env)
    wait_screen(again, "screen-sign-in")
    assert again.close() == 0
