"""URLs opened through the application: a second start hands them over."""

import os
import subprocess
import time

from conftest import FIXTURE, wait_for

CALLBACK = "chat.tavik.desktop://auth/callback?code=c0de&state=a%2Fb%22q"


def second_start(*args):
    """Starts the program again, as the browser does for a link of its scheme."""
    done = subprocess.run([str(FIXTURE), *args], env=dict(os.environ), capture_output=True, timeout=30)
    return done.returncode


def test_a_second_start_hands_its_callback_url_to_the_running_program_once(launch):
    run = launch(FIXTURE)
    run.wait_text("callback-writes", "0")
    assert second_start(CALLBACK) == 0
    run.wait_text("pending-callback", CALLBACK)
    time.sleep(0.5)
    assert run.text("callback-writes") == "1"
    assert run.text("pending-group") == ""


def test_a_group_link_lands_in_the_pending_group_link(launch):
    run = launch(FIXTURE)
    run.wait_text("callback-writes", "0")
    link = "https://chat.tavik.invalid/g/abcdefghjk"
    assert second_start(link, "chat.tavik.desktop://auth/callback?ignored=1") == 0
    run.wait_text("pending-group", link)
    assert run.text("pending-callback") == ""


def test_a_sign_in_round_reaches_the_page_event_and_the_pending_value_once(launch):
    run = launch(FIXTURE)
    run.wait_text("callback-writes", "0")
    run.script(
        "window.__callbackEvents = [];"
        "window.addEventListener('app:oauth-callback-url', (e) => window.__callbackEvents.push(e.detail.url));"
    )
    run.session.find_element("id", "sign-in").click()
    wait_for(lambda: "fake browser: https://accounts.tavik.invalid/auth/google/start?state=s1" in run.log_text(),
             what="the authorize page to be opened")
    assert second_start(CALLBACK) == 0
    run.wait_text("pending-callback", CALLBACK)
    assert run.script("return window.__callbackEvents;") == [CALLBACK]
    time.sleep(0.5)
    assert run.text("callback-writes") == "1"


def test_a_first_start_hands_its_own_url_to_itself(launch):
    run = launch(FIXTURE, CALLBACK)
    run.wait_text("pending-callback", CALLBACK)
    time.sleep(0.5)
    assert run.text("callback-writes") == "1"
