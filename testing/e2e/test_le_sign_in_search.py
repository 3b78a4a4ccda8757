"""Law Enforcement sign-in and search in the real program: from the first
screen, signed out, the shield opens the dark red sign-in; an e-mail sign-in
there is checked with the service ("Checking law enforcement access…") and
lands on Home in the mode. Settings -> "Law Enforcement Inspection" searches
the service, lists the group before the accounts, and a picked account with
a case reference starts its inspection: the Chats tab then lists the
inspected account's chats and the Brainrots tab its cards. An account the
service refuses stays on the red screen with the service's text."""

from conftest import PROGRAM, control, control_get, wait_for
from test_chat_list import pass_preparation, row_ids
from test_first_screens import click_tab, shown_screen, wait_screen

INSPECTOR = "tavikaccountid5"
SUSPECT = "tavikaccountid77"
RED = "rgb(139, 0, 0)"


def by_test(run, name):
    return run.script("const e = document.querySelector(`[data-app-test='${arguments[0]}']`);"
                      "return e ? e.textContent : null;", name)


def click_test(run, name, index=0):
    wait_for(lambda: run.script("return document.querySelectorAll(`[data-app-test='${arguments[0]}']`).length"
                                " > arguments[1];", name, index), what=f"[data-app-test={name}]")
    run.session.find_elements("css selector", f"[data-app-test='{name}']")[index].click()


def sign_in_on_the_red_screen(run, stand_in, email):
    run.session.find_element("css selector", "[data-app-test='login-le-toggle']").click()
    wait_screen(run, "screen-le-sign-in")
    assert run.script("return getComputedStyle(document.getElementById('screen-le-sign-in'))"
                      ".backgroundColor;") == RED
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys(email)
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code")
    attempts = [a for a in control_get(stand_in, "state/sign-in/attempts")["attempts"] if a["email"] == email]
    assert len(attempts) == 1
    control(stand_in, "PUT", f"/state/sign-in/attempts/{attempts[0]['attempt_id']}",
            {"status": "session", "tavikaccountid": INSPECTOR})


def seed_search(stand_in):
    control(stand_in, "PUT", f"/state/me/{SUSPECT}", {"username": "ann", "display_name": "Ann Suspect"})
    control(stand_in, "PUT", f"/state/le/targets/{SUSPECT}", {
        "dm_channels": [{"channel_id": "app-dm:tavikaccountid77:tavikaccountid78",
                         "peer_tavikaccountid": "tavikaccountid78", "peer_username": "mo",
                         "peer_display_name": "Mo Accomplice", "last_message": "see you at nine"}],
        "brainrot": {"counts": {"2": 4, "3": 1}, "golden_counts": {"2": 1}},
    })
    control(stand_in, "PUT", "/state/le/search", {
        "results": [{"tavikaccountid": SUSPECT, "username": "ann", "display_name": "Ann Suspect",
                     "email": "ann@example.test"},
                    {"tavikaccountid": "tavikaccountid79", "username": "annabel"}],
        "group_results": [{"group_id": "grp-ann", "name": "Ann's Crew", "url_slug": "anncrew",
                           "owner_tavikaccountid": SUSPECT}],
    })


def test_sign_in_search_and_inspect_an_account(launch, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{INSPECTOR}")
    seed_search(stand_in)
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")

    # The screen's check and the pending sign-in's check both wait a moment.
    stand_in.add_fault({"path": "/v1/le/login", "action": "delay", "delay_ms": 2500, "count": 2})
    sign_in_on_the_red_screen(run, stand_in, "inspector@tavik.test")
    wait_for(lambda: run.has_element("le-login-checking"), what="the access check's cover")
    assert run.text("le-login-checking") == "Checking law enforcement access\u2026"
    wait_screen(run, "screen-home-feed")
    pass_preparation(run)

    # Settings -> "Law Enforcement Inspection" -> the search.
    click_tab(run, 3)
    wait_for(lambda: run.script("return document.evaluate(\"//*[text()='Law Enforcement Inspection']\", document,"
                                " null, 9, null).singleNodeValue !== null;"), what="the inspection row")
    run.session.find_element("xpath", "//*[text()='Law Enforcement Inspection']").click()
    wait_screen(run, "screen-le-search")
    run.session.find_element("css selector", "[data-app-test='le-search-query']").send_keys("ann")
    click_test(run, "le-search-submit")
    wait_for(lambda: run.script("return document.querySelectorAll(\"[data-app-test$='hit-row']\").length;") == 3,
             what="the results")
    kinds = run.script("return Array.from(document.querySelectorAll(\"[data-app-test$='hit-row']\"))"
                       ".map(e => e.getAttribute('data-app-test'));")
    assert kinds == ["le-group-hit-row", "le-hit-row", "le-hit-row"]
    assert control_get(stand_in, "state/le/search")["queries"] == ["ann"]
    run.screenshot("le-search-results")

    click_test(run, "le-hit-row", 0)
    wait_for(lambda: by_test(run, "le-case-ref") is not None, what="the confirm view")
    run.session.find_element("css selector", "[data-app-test='le-case-ref']").send_keys("  CASE-1  ")
    run.screenshot("le-search-confirm")
    stand_in.add_fault({"path": "/v1/le/inspect/start", "action": "delay", "delay_ms": 2500, "count": 1})
    click_test(run, "le-inspect-submit")
    wait_for(lambda: by_test(run, "le-inspect-submit") == "Loading suspect data\u2026", what="the start")
    wait_screen(run, "screen-home-feed")
    starts = control_get(stand_in, "state/le/inspect-start")["starts"]
    assert [(s["target"], s["case_ref"]) for s in starts] == [(SUSPECT, "CASE-1")]

    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: "app-dm:tavikaccountid77:tavikaccountid78" in set(row_ids(run)), timeout=20,
             what="the inspected account's chats")
    run.screenshot("le-search-inspected-chats")

    # The Brainrots tab shows the inspected account's cards.
    click_tab(run, 2)
    wait_for(lambda: run.text("collection-summary") == "2 out of 465 owned (6 total card owned)", timeout=20,
             what="the inspected cards")
    run.screenshot("le-search-inspected-brainrots")
    assert run.close() == 0


def test_a_refused_sign_in_stays_on_the_red_screen(launch, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{INSPECTOR}")
    control(stand_in, "PUT", "/state/le-login", {"ok": False})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    sign_in_on_the_red_screen(run, stand_in, "refused@tavik.test")
    wait_for(lambda: by_test(run, "le-login-error") == "Sign-in did not complete. Please try again.", timeout=20,
             what="the refusal")
    assert shown_screen(run) == "screen-le-sign-in"
    assert not run.has_element("le-login-checking")
    run.screenshot("le-sign-in-refused")
    assert run.close() == 0
