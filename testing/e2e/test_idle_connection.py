"""Writes after the connection sat idle, in the real program: the stand-in
closes a connection left idle for two seconds (a real service after 75 s),
so the program's pooled connection is dead when the user acts again. A
message, a profile save and the Law Enforcement sign-in each succeed at the
first try, and no text of the network library ever shows."""

import time

import pytest

from conftest import PROGRAM, StandIn, control, control_get, wait_for
from test_account_view import signed_in_at_account, text_of
from test_chat_list import pass_preparation
from test_first_screens import wait_screen
from test_le_sign_in_search import INSPECTOR
from test_message_send import open_direct_chat, rows_reading

OWN = "tavikaccountid5"
KEEP_ALIVE_S = 2
# Longer than the stand-in keeps an idle connection.
IDLE_S = 4

# Every text the page adds while the test runs, toasts included.
WATCH_TEXTS = """
window.__added_texts = [];
new MutationObserver((records) => {
  for (const r of records) for (const n of r.addedNodes) window.__added_texts.push(n.textContent || '');
}).observe(document.body, {childList: true, subtree: true, characterData: true});
"""


@pytest.fixture
def idle_stand_in():
    service = StandIn("--keepalive-timeout", str(KEEP_ALIVE_S))
    yield service
    service.stop()


def no_library_text(run):
    shown = run.script("return window.__added_texts.join('\\n') + '\\n' + document.body.innerText;")
    for words in ("network error", "aborted", "callback", "Couldn't save"):
        assert words not in shown, shown


def test_a_message_after_the_connection_sat_idle_goes_at_the_first_try(launch, home, idle_stand_in):
    run = open_direct_chat(launch, home, idle_stand_in)
    run.script(WATCH_TEXTS)
    time.sleep(IDLE_S)

    run.session.find_element("id", "chat-composer-input").send_keys("Still there?")
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    sent = wait_for(lambda: control(idle_stand_in, "GET", "/state/sent-messages")["messages"], timeout=10,
                    what="the message at the service at the first try")
    state = control(idle_stand_in, "GET", "/state/sent-messages")
    assert state["sends_by_nonce"] == {sent[0]["client_nonce"]: 1}
    wait_for(lambda: run.script(
        "return document.querySelectorAll(`#chat-messages-scroll [data-server-msg-id='${arguments[0]}']`).length;",
        str(sent[0]["message_id"])) == 1, what="the row to carry the server id")
    assert rows_reading(run, "Still there?") == 1
    assert "waiting" not in run.script("return document.getElementById('chat-messages-scroll').innerText;")
    no_library_text(run)
    run.screenshot("idle-connection-message-sent")
    assert run.close() == 0


def test_a_profile_save_after_the_connection_sat_idle_goes_at_the_first_try(launch, home, idle_stand_in):
    control(idle_stand_in, "PUT", f"/state/demo-account/{OWN}")
    run = signed_in_at_account(launch, home, idle_stand_in)
    run.script(WATCH_TEXTS)
    run.session.find_element("id", "account-edit-display_name").click()
    field = run.session.find_element("id", "account-input-display_name")
    field.clear()
    field.send_keys("Avery Idle")
    time.sleep(IDLE_S)

    run.session.find_element("id", "account-save-display_name").click()
    wait_for(lambda: control_get(idle_stand_in, f"state/me/{OWN}").get("display_name") == "Avery Idle", timeout=10,
             what="the new name at the service at the first try")
    wait_for(lambda: text_of(run, "account-display-name") == "Avery Idle", what="the new name shown")
    no_library_text(run)
    run.screenshot("idle-connection-profile-saved")
    assert run.close() == 0


def test_the_inspector_sign_in_after_the_connection_sat_idle_lands_at_the_first_try(launch, idle_stand_in):
    control(idle_stand_in, "PUT", f"/state/demo-account/{INSPECTOR}")
    run = launch(PROGRAM, env=idle_stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.script(WATCH_TEXTS)
    run.session.find_element("css selector", "[data-app-test='login-le-toggle']").click()
    wait_screen(run, "screen-le-sign-in")
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys("inspector@tavik.test")
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code screen")
    # The inspector takes a while to open the mail: the access check that
    # follows the sign-in meets a connection the service has closed.
    time.sleep(IDLE_S)
    attempt = control_get(idle_stand_in, "state/sign-in/attempts")["attempts"][0]
    control(idle_stand_in, "PUT", f"/state/sign-in/attempts/{attempt['attempt_id']}",
            {"status": "session", "tavikaccountid": INSPECTOR})

    wait_screen(run, "screen-home-feed")
    assert control_get(idle_stand_in, "state/le-login")["sign_ins"].get(INSPECTOR, 0) >= 1
    pass_preparation(run)
    no_library_text(run)
    run.screenshot("idle-connection-le-signed-in")
    assert run.close() == 0
