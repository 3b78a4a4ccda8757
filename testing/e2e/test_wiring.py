"""The wiring of the real program: what the wiring root starts runs in the
program's own page, not only under test fakes."""

from conftest import PROGRAM, wait_for


def refresh_call(run):
    return run.script("return typeof window.__app_refresh_me;")


def test_the_account_refresh_bridge_is_in_the_page_and_comes_back_after_a_reload(launch):
    run = launch(PROGRAM)
    run.wait_element("screen-sign-in")
    wait_for(lambda: refresh_call(run) == "function", what="the account-refresh bridge")
    # Signed out: a call from the page fetches nothing and breaks nothing.
    run.script("window.__app_refresh_me();")
    run.session.refresh()
    run.wait_element("screen-sign-in")
    wait_for(lambda: refresh_call(run) == "function", what="the bridge on the reloaded page")
    assert run.close() == 0
