"""The session renewal through the real web view: the page's fetch reaches
the stand-in's accounts service (its CORS preflight and its test CA), and
the merged session is stored."""

from conftest import FIXTURE, proto_fields, seed_store, wait_for

OWN = "tavikaccountid7"


def test_the_start_up_renewal_stores_the_rotated_session(launch, stand_in, home):
    stand_in.put_state("sessions/e2e-refresh-0", {"tavikaccountid": OWN})
    # No expiry: the start-up check renews at once.
    seed_store(home, {"tavikaccountid_session": proto_fields({1: OWN, 3: "e2e-token", 4: "e2e-refresh-0"})})
    run = launch(FIXTURE, "--app", env=stand_in.env)
    run.wait_text("store-ready", "ready")

    def posted():
        return [r for r in stand_in.requests("accounts", "/session") if r["method"] == "POST"]

    wait_for(lambda: len(posted()) == 1, what="the renewal request")
    request = posted()[0]
    assert dict(request["headers"]).get("origin") == "veltra://index.html"
    assert request["body_text"] == '{"refresh_token":"e2e-refresh-0"}'

    def stored():
        run.session.find_element("id", "read-session").click()
        return run.text("session-read")

    wait_for(lambda: stored().startswith(OWN + "|refresh-"), what="the merged session stored")
    account, refresh, expiry, claim = stored().split("|")
    assert (account, expiry, claim) == (OWN, "expiry", OWN)

    # Fresh for an hour now: a second check sends nothing.
    run.session.find_element("id", "renew-session").click()
    run.wait_text("session-read", "renewal ok")
    assert len(posted()) == 1
    assert run.close() == 0
