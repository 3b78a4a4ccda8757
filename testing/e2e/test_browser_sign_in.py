"""Signing in through the browser, on Linux and without one: the bridge's
launcher fetches the stand-in's start page without following its redirect
and opens the Location through the application, as the scheme handler
would. The session lands once (a signed-in window takes no callback), and a
callback for another device's start lands nothing."""

import os
import re
import subprocess

from conftest import FIXTURE, wait_for


def read(run, button, element):
    # A script click: once signed in, the shell's screens may cover the probes.
    run.script("document.getElementById(arguments[0]).click();", button)
    return run.text(element)


def test_a_browser_sign_in_lands_its_session_once(launch, stand_in):
    run = launch(FIXTURE, "--app", "--fetching-browser", env=stand_in.env)
    run.wait_text("store-ready", "ready")
    run.session.find_element("id", "start-browser-sign-in").click()
    run.wait_text("sign-in-status", "Opening Google sign in...")

    wait_for(lambda: read(run, "read-session", "session-read").startswith("tavikaccountid-oauth|"),
             what="the exchanged session stored")
    exchanges = stand_in.requests("accounts", "/auth/session")
    assert len([r for r in exchanges if r["method"] == "POST"]) == 1
    wait_for(lambda: read(run, "read-auth-status", "sign-in-status") == "Signed in.", what="the status line")
    run.screenshot("browser_sign_in_landed")

    # The same callback again, as a second start hands it over: a signed-in
    # window takes no callback, so nothing lands and nothing is exchanged.
    callback = re.search(r"fetching browser: \S+ -> (\S+)", run.log_text()).group(1)
    landed = read(run, "read-session", "session-read")
    assert subprocess.run([str(FIXTURE), callback], env=dict(os.environ), timeout=30).returncode == 0
    wait_for(lambda: "refused a callback while signed in" in run.log_text(), what="the second callback refused")
    assert read(run, "read-session", "session-read") == landed
    assert read(run, "read-auth-status", "sign-in-status") == "Signed in."
    assert len([r for r in stand_in.requests("accounts", "/auth/session") if r["method"] == "POST"]) == 1
    assert run.close() == 0


def test_a_callback_with_another_state_lands_nothing(launch, stand_in):
    stand_in.put_state("sign-in", {"oauth": {"kind": "packed", "in": "fragment", "wrong_state": True}})
    run = launch(FIXTURE, "--app", "--fetching-browser", env=stand_in.env)
    run.wait_text("store-ready", "ready")
    run.session.find_element("id", "start-browser-sign-in").click()
    wait_for(
        lambda: read(run, "read-auth-status", "sign-in-status")
        == "That sign-in wasn't started on this device. Please sign in again.",
        what="the refusal",
    )
    assert read(run, "read-session", "session-read") == "none"
    stand_in.put_state("sign-in", {})
    assert run.close() == 0
