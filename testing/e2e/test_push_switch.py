"""This device's push switch in the real program, with a desktop notification
service on the session bus (notification_service.py): while it is On a
friend request from B becomes a desktop notification; switched Off on the
Permissions page, C's request does not; after a restart the switch still
reads Off and D's request brings no notification either."""

import json
import subprocess
import sys
import time
from pathlib import Path

import pytest

from conftest import PROGRAM, click_settled, seed_store, session_value, stop_process, stored_values, wait_for
from test_first_screens import click_tab, wait_screen
from test_friend_graph import INCOMING_KEY, a_session_open, send_friend_request_as, token_of

A = "tavikaccountid5"
SENDERS = {"tavikaccountid8": "bea", "tavikaccountid9": "cal", "tavikaccountid10": "dee"}
OFF_TEXT = "Off \u2014 this device will not receive any push notifications."


@pytest.fixture
def notifications(tmp_path):
    """The notification service; answers a function that reads what it was handed."""
    out = tmp_path / "notifications.jsonl"
    out.touch()
    service = subprocess.Popen([sys.executable, str(Path(__file__).resolve().parent / "notification_service.py"),
                                str(out)], stdout=subprocess.PIPE, text=True)
    assert service.stdout.readline().strip() == "ready"
    yield lambda: [json.loads(line) for line in out.read_text(encoding="utf-8").splitlines()]
    stop_process(service)


def present(run, selector):
    return run.script("return !!document.querySelector(arguments[0]);", selector)


def text_of(run, selector):
    return run.script("const e = document.querySelector(arguments[0]); return e ? e.textContent : null;", selector)


def start_on_permissions(launch, stand_in):
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: a_session_open(stand_in), timeout=20, what="A's realtime session")
    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    click_settled(run, run.session.find_element("id", "settings-entry-permissions"))
    wait_for(lambda: present(run, '[data-app-test="push-switch-row"]'), what="the Permissions page")
    return run


def request_from(stand_in, sender):
    send_friend_request_as(stand_in, token_of(sender), A)


def handled(home, sender):
    """Waits until the program has taken the sender's request (it is stored
    among the received ones, which happens as it is notified), then a moment
    more for a notification that should not come."""
    wait_for(lambda: sender.encode() in stored_values(home).get(INCOMING_KEY, b""), timeout=20,
             what=f"{sender}'s request taken")
    time.sleep(1.5)


def test_push_off_keeps_friend_requests_off_the_desktop_across_a_restart(launch, home, stand_in, notifications):
    for account, name in SENDERS.items():
        stand_in.put_state(f"me/{account}", {"tavikaccountid": account, "username": name, "display_name": name})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A))})
    run = start_on_permissions(launch, stand_in)
    assert text_of(run, '[data-app-test="push-status"]').startswith("On \u2014")

    # On: the request reaches the desktop (the window is not the desktop's active one here).
    request_from(stand_in, "tavikaccountid8")
    wait_for(lambda: any("bea has sent you a friend request" in n["body"] for n in notifications()),
             timeout=20, what="bea's request on the desktop")

    click_settled(run, run.session.find_element("css selector", '[data-app-test="push-switch-row"]'))
    wait_for(lambda: text_of(run, '[data-app-test="push-status"]') == OFF_TEXT, what="the switch Off")
    request_from(stand_in, "tavikaccountid9")
    handled(home, "tavikaccountid9")
    assert not any("cal" in n["body"] for n in notifications()), notifications()
    run.screenshot("push-switch-off")
    assert run.close() == 0

    run = start_on_permissions(launch, stand_in)
    assert text_of(run, '[data-app-test="push-status"]') == OFF_TEXT, "still Off after a restart"
    request_from(stand_in, "tavikaccountid10")
    handled(home, "tavikaccountid10")
    assert all("bea" in n["body"] for n in notifications()), notifications()
    run.screenshot("push-switch-off-after-restart")
    assert run.close() == 0
