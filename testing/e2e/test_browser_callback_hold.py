"""A signed-in window holds its session against browser callbacks, in the real
program against the stand-in: the callback of a browser sign-in abandoned
before an e-mail sign-in changes nothing, and a refused callback handed over
while the session renews does not throw the renewed session away."""

import json
import subprocess

from conftest import PROGRAM, control, proto_fields, seed_store, stored_values, wait_for
from test_chat_list import sign_in_by_mail
from test_first_screens import shown_screen, wait_screen
from test_login_screen import register_fake_browser

MAILED = "tavikaccountid1"  # the account the e-mail sign-in lands
OTHER = "tavikaccountid-w"
OWN = "tavikaccountid7"


def hand_over(run, url):
    """Starts the program again with `url`, as the browser does with a link of its scheme."""
    assert subprocess.run([str(PROGRAM), url], env=run.env, timeout=30).returncode == 0


def stored_session(home):
    return stored_values(home).get("tavikaccountid_session", b"")


def test_an_abandoned_browser_sign_in_changes_nothing_after_an_email_sign_in(launch, stand_in, home, tmp_path):
    control(stand_in, "PUT", f"/state/demo-account/{MAILED}")
    stand_in.put_state("sign-in", {"oauth": {"kind": "packed", "tavikaccountid": OTHER}})
    opened = tmp_path / "opened.txt"
    register_fake_browser(home, stand_in, f"--record {opened}")
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-google").click()
    start_page = wait_for(lambda: opened.exists() and opened.read_text().strip(), what="the browser asked to open")

    # The user walks away from the browser and signs in by e-mail instead.
    sign_in_by_mail(run, stand_in, agree=False)
    signed_in = wait_for(lambda: MAILED.encode() in stored_session(home) and stored_session(home),
                         what="the session on disk")

    # Later the abandoned page completes, for another account, and its
    # callback is handed over to the running window.
    callback = subprocess.run(
        ["curl", "-s", "-o", "/dev/null", "-w", "%header{location}", "--cacert", stand_in.info["ca_file"],
         start_page],
        capture_output=True, text=True, timeout=30).stdout.strip()
    assert callback.startswith("chat.tavik.desktop://auth/callback"), callback
    hand_over(run, callback)
    wait_for(lambda: "refused a callback while signed in" in run.log_text(), timeout=15,
             what="the callback refused")
    assert stored_session(home) == signed_in
    assert shown_screen(run) == "screen-home-feed"
    assert [r for r in stand_in.requests("accounts", "/auth/session")] == []
    run.screenshot("browser_callback_after_mail_sign_in")
    assert run.close() == 0


def test_a_refused_callback_during_a_renewal_keeps_the_renewed_session(launch, stand_in, home):
    stand_in.put_state("sessions/e2e-refresh-0", {"tavikaccountid": OWN})
    # Renewed sessions come without an expiry, so every start renews at once.
    stand_in.put_state("session-renewal", {"omit": ["expires_at"]})
    seed_store(home, {"tavikaccountid_session": proto_fields({1: OWN, 3: "e2e-token", 4: "e2e-refresh-0"})})
    stand_in.add_fault({"service": "accounts", "method": "POST", "path": "/session", "action": "delay",
                        "delay_ms": 4000, "count": 1})

    def renewals():
        return [r for r in stand_in.requests("accounts", "/session") if r["method"] == "POST"]

    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: renewals(), timeout=20, what="the start-up renewal")
    hand_over(run, "chat.tavik.desktop://auth/callback?auth_error=not_on_allowlist&state=someone-else")
    wait_for(lambda: b"refresh-" + OWN.encode() in stored_session(home), timeout=20,
             what="the renewed session stored")
    renewed = stored_session(home)
    assert run.close() == 0

    # The next start renews with the token the service handed out last.
    again = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: len(renewals()) == 2, timeout=20, what="the renewal at the next start")
    assert json.loads(renewals()[1]["body_text"])["refresh_token"].encode() in renewed
    wait_for(lambda: stored_session(home) not in (renewed, b""), timeout=20, what="the session renewed again")
    wait_screen(again, "screen-home-feed")
    assert again.close() == 0
