"""The account screen in the real program against the stand-in's demo
account: Settings opens it with the demo profile; a display name typed with
spaces around it reaches the service trimmed; a username another account
holds is refused and the field goes back; the new name is still shown after
a restart; a picked avatar reaches the service at once. In Law Enforcement
mode the same entry shows the inspected account, loaded for the inspection
saved in the store."""

import time

from conftest import PROGRAM, control, control_get, proto_fields, proto_record, seed_store, session_value, wait_for
from selenium.webdriver.remote.file_detector import UselessFileDetector
from test_chat_list import jwt_for
from test_new_chat_dialogs import outbox_loop_asleep, png_file
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
SUSPECT = "tavikaccountid77"


def text_of(run, element_id):
    return run.script("const e = document.getElementById(arguments[0]); return e ? e.textContent : null;", element_id)


def click(run, element_id):
    wait_for(lambda: text_of(run, element_id) is not None, what=f"#{element_id}")
    run.session.find_element("id", element_id).click()


def dot_colour(run):
    return run.script("const e = document.getElementById('account-status-dot');"
                      "return e ? getComputedStyle(e).backgroundColor : null;")


def open_account(run):
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    click(run, "settings-entry-account")


def signed_in_at_account(launch, home, stand_in):
    """The demo account signed in, its account page open with the demo profile read."""
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    open_account(run)
    wait_screen(run, "screen-account")
    wait_for(lambda: text_of(run, "account-display-name") == "Avery Demo", what="the demo display name")
    return run


def own_record(stand_in):
    return control_get(stand_in, f"state/me/{OWN}")


def test_edit_the_display_name_and_a_taken_username(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    control(stand_in, "PUT", "/state/me/tavikaccountid66", {"username": "taken", "display_name": "Someone"})
    run = signed_in_at_account(launch, home, stand_in)
    wait_for(lambda: text_of(run, "account-value-username") == "avery", what="the demo username")
    assert text_of(run, "account-value-phone") == "+15550100"
    run.screenshot("account-view-demo-profile")

    click(run, "account-edit-display_name")
    field = run.session.find_element("id", "account-input-display_name")
    field.clear()
    field.send_keys("  Avery D ")
    click(run, "account-save-display_name")
    wait_for(lambda: own_record(stand_in).get("display_name") == "Avery D", what="the trimmed name on the service")
    assert text_of(run, "account-display-name") == "Avery D"

    click(run, "account-edit-username")
    field = run.session.find_element("id", "account-input-username")
    field.clear()
    field.send_keys("Taken!")
    click(run, "account-save-username")
    wait_for(lambda: text_of(run, "account-error-username") == "That username is taken. Try another.",
             what="the refusal")
    assert text_of(run, "account-value-username") == "avery"
    assert own_record(stand_in).get("username") == "avery"
    run.screenshot("account-view-username-taken")
    assert run.close() == 0

    run = launch(PROGRAM, env=stand_in.env)
    open_account(run)
    wait_for(lambda: text_of(run, "account-display-name") == "Avery D", what="the new name after a restart")
    run.screenshot("account-view-after-restart")
    assert run.close() == 0


def test_a_picked_avatar_is_uploaded_and_saved_at_once(launch, home, stand_in, tmp_path):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    run = signed_in_at_account(launch, home, stand_in)
    before = own_record(stand_in).get("avatar_url")
    # The outbox loop has found nothing to send and sleeps its longest: the pick itself starts the upload.
    wait_for(lambda: outbox_loop_asleep(home), timeout=40, what="the outbox loop's long sleep")
    run.session.file_detector = UselessFileDetector()
    run.session.find_element("id", "profile-avatar-picker-input").send_keys(str(png_file(tmp_path / "me.png")))
    wait_for(lambda: own_record(stand_in).get("avatar_url") not in (None, "", before), timeout=20,
             what="the new avatar on the service")
    wait_for(lambda: run.script(
        "const i = document.getElementById('account-avatar-image'); return !!i && i.complete && i.naturalWidth > 0;"),
        timeout=15, what="the new avatar shown")
    run.screenshot("account-view-new-avatar")
    assert run.close() == 0


def test_law_enforcement_mode_shows_the_inspected_account(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    control(stand_in, "PUT", f"/state/me/{SUSPECT}", {
        "username": "suspect", "display_name": "Sam Suspect", "bio": "Nothing to see here", "country": "Atlantis",
        "phone": "+6581234567", "storage_used_bytes": 1536, "moderation": {"muted": True, "permanent": True},
    })
    seed_store(home, {
        "tavikaccountid_session": session_value(OWN, jwt_for(OWN)),
        "app.le.session_active": proto_record({1: True}),  # BoolValue
        "app.le.inspecting": proto_fields({1: SUSPECT, 2: "suspect", 3: "case-7"}),  # LeInspectionState
    })
    run = launch(PROGRAM, env=stand_in.env)
    open_account(run)
    wait_screen(run, "screen-le-account")
    wait_for(lambda: text_of(run, "le-account-name") == "Sam Suspect", what="the inspected account")
    assert text_of(run, "le-account-username") == "@suspect"
    assert "1.5 KB" in text_of(run, "le-account-storage")
    assert "Muted \u2014 permanently" in text_of(run, "le-account-moderation")
    assert run.script("return document.querySelector('#screen-le-account input') === null;")
    run.screenshot("le-account-view-inspected")
    assert run.close() == 0


def test_the_status_row_reads_online_while_the_account_is_connected(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    run = signed_in_at_account(launch, home, stand_in)
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=30,
             what="the realtime session")
    asked = len(stand_in.requests("chat_api", f"/v1/presence/{OWN}"))
    # The page again: it asks the service for the own presence as it opens, connected now.
    run.session.find_element("css selector", "#screen-account > div:first-child > div:first-child > div").click()
    click(run, "settings-entry-account")
    wait_screen(run, "screen-account")
    wait_for(lambda: len(stand_in.requests("chat_api", f"/v1/presence/{OWN}")) > asked, what="the presence request")
    # The answer lands within moments: the row must read what the dot shows all along.
    settle = time.monotonic() + 3
    while time.monotonic() < settle:
        assert (text_of(run, "account-value-status"), dot_colour(run)) == ("Online", "rgb(77, 202, 86)")
    run.screenshot("account-status-online")
