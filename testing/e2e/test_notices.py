"""The notices above every screen in a running program: the banned card's
appeal and its way back to sign-in, every notice modal's card and backdrop,
the copied account id, the sign-in preparation page, the group card and an
avatar whose picture keeps failing."""

import base64

import pytest

from conftest import FIXTURE, PROGRAM, click_at, click_xpath, proto_fields, seed_store, session_value, wait_for
from test_first_screens import shown_screen, wait_screen

OWN = "tavikaccountid5"
APPEAL_TOKEN = "appeal-e2e-1"
MODALS = (
    "action-refused",
    "moderation-notice",
    "banned-account",
    "upload-limit",
    "dm-resolve",
    "report-result",
    "group-lock-notice",
    "censor-notice",
)


def shown_modals(run):
    return run.script("return [...document.querySelectorAll('[data-modal]')].map(e => e.dataset.modal);")


def modal_card_rect(run, name):
    return run.script(
        "const c = document.querySelector(`[data-modal-card=\"${arguments[0]}\"]`);"
        "if (!c) return null; const r = c.getBoundingClientRect();"
        "return {left: r.left, top: r.top, right: r.right, bottom: r.bottom};",
        name,
    )


def modal_text(run, name):
    return run.script(
        "const c = document.querySelector(`[data-modal-card=\"${arguments[0]}\"]`); return c ? c.textContent : '';",
        name,
    )


def handled(run):
    """Waits until the program has handled every page event so far (the ping probe comes after them)."""
    count = int(run.text("pinged")) + 1
    # The modals cover the probe bar: the ping is clicked from the page.
    run.script("document.getElementById('ping').click();")
    run.wait_text("pinged", str(count))


def test_the_banned_card_sends_the_appeal_and_goes_back_to_sign_in(launch, home, stand_in):
    stand_in.put_state(f"moderation-states/{APPEAL_TOKEN}", {"has_active": True, "action_type": "ban"})
    stand_in.add_fault(
        {
            "service": "chat_api",
            "path": "/v1/me",
            "status": 403,
            "body": {"error": "account_banned", "message": "This account was banned.", "appeal_token": APPEAL_TOKEN},
        }
    )
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: shown_modals(run) == ["banned-account"], timeout=20, what="the banned card")
    # The card looked the token's state up once, with the token as bearer.
    wait_for(lambda: stand_in.requests("accounts", "/v1/moderation/my-state"), what="the state lookup")
    lookups = stand_in.requests("accounts", "/v1/moderation/my-state")
    assert [["authorization", f"Bearer {APPEAL_TOKEN}"]] == [
        [n.lower(), v] for n, v in lookups[0]["headers"] if n.lower() == "authorization"
    ]
    wait_for(lambda: "Appeal" in modal_text(run, "banned-account"), what="the appeal button")
    assert "This account was banned." in modal_text(run, "banned-account")
    run.screenshot("notice-banned-card")

    click_xpath(run, "//*[@data-modal-card='banned-account']//button[normalize-space()='Appeal']")
    wait_for(lambda: stand_in.requests("accounts", "/v1/moderation/appeals"), what="the appeal")
    appeal = stand_in.requests("accounts", "/v1/moderation/appeals")
    assert len(appeal) == 1
    assert ["authorization", f"Bearer {APPEAL_TOKEN}"] in [[n.lower(), v] for n, v in appeal[0]["headers"]]
    # AppealSubmitRequest: app "chat", kind "ban", no subject.
    assert base64.b64decode(appeal[0]["body_base64"]) == proto_fields({1: "chat", 2: "ban"})
    # The outcome shows above the card; its own backdrop closes it.
    wait_for(lambda: shown_modals(run) == ["banned-account", "report-result"], what="the appeal's outcome")
    assert "Appeal submitted." in modal_text(run, "report-result")
    click_at(run, 6, 6)
    wait_for(lambda: shown_modals(run) == ["banned-account"], what="only the banned card")
    wait_for(lambda: "Your appeal is under review." in modal_text(run, "banned-account"), what="the pending line")
    assert "Appeal" not in [b.text for b in run.session.find_elements("css selector", "[data-modal-card] button")]
    run.screenshot("notice-banned-card-appealed")

    click_xpath(run, "//*[@data-modal-card='banned-account']//button[normalize-space()='Back to sign in']")
    wait_for(lambda: shown_modals(run) == [], what="the card to go")
    wait_screen(run, "screen-sign-in")
    run.screenshot("notice-banned-card-back-to-sign-in")
    assert run.close() == 0


def test_every_notice_modal_stays_on_a_card_click_and_closes_on_its_backdrop(launch):
    run = launch(FIXTURE, "--app")
    run.wait_text("store-ready", "ready")
    wait_screen(run, "screen-sign-in")
    for name in MODALS:
        run.session.find_element("id", f"raise-{name}").click()
        wait_for(lambda: shown_modals(run) == [name], what=f"the {name} modal")
        card = modal_card_rect(run, name)
        # A click in the card's own padding, on no control of it.
        click_at(run, card["left"] + 4, card["top"] + 4)
        handled(run)
        assert shown_modals(run) == [name], name
        run.screenshot(f"notice-modal-{name}")
        # The backdrop around the card: above it, or below it when the card starts at the top.
        y = card["top"] / 2 if card["top"] > 8 else (card["bottom"] + run.script("return innerHeight;")) / 2
        click_at(run, 6, y)
        wait_for(lambda: shown_modals(run) == [], what=f"the {name} modal to close")
    assert run.close() == 0


def test_copy_id_puts_the_account_id_on_the_desktop_clipboard(launch, home):
    seed_store(home, {"app.chat.me": proto_fields({1: "tavikaccountid77", 2: "walker"})})  # MeResp
    run = launch(FIXTURE, "--app")
    run.wait_text("store-ready", "ready")
    run.session.find_element("id", "raise-action-refused").click()
    wait_for(lambda: shown_modals(run) == ["action-refused"], what="the refusal")
    shown_id = run.script(
        "return document.querySelector('[data-modal-card=\"action-refused\"] span').textContent;"
    )
    assert shown_id == "tavikaccountid77"
    click_xpath(run, "//*[@data-modal-card='action-refused']//button[normalize-space()='Copy ID']")
    # Copying leaves the modal open.
    handled(run)
    assert shown_modals(run) == ["action-refused"]
    click_xpath(run, "//*[@data-modal-card='action-refused']//button[normalize-space()='OK']")
    wait_for(lambda: shown_modals(run) == [], what="the refusal to close")
    run.session.find_element("id", "read-clipboard").click()
    run.wait_text("clipboard-read", shown_id)
    assert run.close() == 0


PREPARATION_ENTER = "//button[normalize-space()='Enter']"
PREPARATION_STEPS = "//button[normalize-space()='I Agree']"


def preparation_footer(run):
    return run.script(
        "const b = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue;"
        "return b ? b.nextElementSibling.textContent : null;",
        PREPARATION_ENTER,
    )


def enter_button(run):
    return run.session.find_element("xpath", PREPARATION_ENTER)


def test_the_sign_in_preparation_page_takes_three_steps_then_enter_also_on_a_short_window(launch):
    run = launch(FIXTURE, "--app")
    run.wait_text("store-ready", "ready")
    run.session.find_element("id", "open-sign-in-preparation").click()
    wait_for(lambda: len(run.session.find_elements("xpath", PREPARATION_STEPS)) == 3, what="three steps")
    for done in range(3):
        assert not enter_button(run).is_enabled()
        assert preparation_footer(run) == "Complete all steps above to continue"
        run.session.find_elements("xpath", PREPARATION_STEPS)[0].click()
        wait_for(lambda: len(run.session.find_elements("xpath", PREPARATION_STEPS)) == 2 - done, what="a step done")
    wait_for(lambda: enter_button(run).is_enabled(), what="Enter enabled")
    assert preparation_footer(run) == "All steps complete."
    assert len(run.session.find_elements("xpath", "//button[normalize-space()='\u2713 Done']")) == 3
    run.screenshot("notice-sign-in-preparation-done")
    enter_button(run).click()
    wait_for(lambda: not run.session.find_elements("xpath", PREPARATION_ENTER), what="the page to close")

    # A short window: the steps' column scrolls, and "Enter" is reached at its end.
    run.session.set_window_size(430, 320)
    wait_for(lambda: run.script("return innerHeight;") < 400, what="the short window")
    run.session.find_element("id", "open-sign-in-preparation").click()
    wait_for(lambda: len(run.session.find_elements("xpath", PREPARATION_STEPS)) == 3, what="three steps again")
    sizes = run.script(
        "const c = document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.parentElement;"
        "return [c.scrollHeight, c.clientHeight, c.scrollTop];",
        PREPARATION_ENTER,
    )
    assert sizes[0] > sizes[1] and sizes[2] == 0, sizes
    assert enter_button(run).rect["y"] > run.script("return innerHeight;")
    # WebDriver scrolls each control into view before its click.
    while run.session.find_elements("xpath", PREPARATION_STEPS):
        run.session.find_elements("xpath", PREPARATION_STEPS)[0].click()
    run.script(
        "document.evaluate(arguments[0], document, null, 9, null).singleNodeValue.scrollIntoView({block: 'end'});",
        PREPARATION_ENTER,
    )
    wait_for(lambda: enter_button(run).is_enabled(), what="Enter enabled")
    rect = enter_button(run).rect
    assert 0 <= rect["y"] and rect["y"] + rect["height"] <= run.script("return innerHeight;") + 0.5, rect
    run.screenshot("notice-sign-in-preparation-short-window")
    click_at(run, rect["x"] + rect["width"] / 2, rect["y"] + rect["height"] / 2)
    wait_for(lambda: not run.session.find_elements("xpath", PREPARATION_ENTER), what="the page to close")
    assert run.close() == 0


def server_card_parts(run):
    return run.script("return [...document.querySelectorAll('[data-server-card]')].map(e => e.dataset.serverCard);")


def test_the_group_card_survives_a_tab_switch_and_closes_on_the_area_above_it(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(FIXTURE, "--app", env=stand_in.env)
    run.wait_text("store-ready", "ready")
    wait_screen(run, "screen-home-feed")
    run.session.find_element("id", "open-server-card").click()
    wait_for(lambda: server_card_parts(run) == ["backdrop", "sheet"], what="the group card")
    sheet = "document.querySelector('[data-server-card=\"sheet\"]')"
    assert "Walkers" in run.script(f"return {sheet}.textContent;")
    # A click inside the sheet stays there.
    click_xpath(run, "//*[@data-server-card='sheet']//*[normalize-space()='Leave Server']")
    handled(run)
    assert server_card_parts(run) == ["backdrop", "sheet"]
    # The card's backdrop covers the tab bar, so the tab is clicked from the page.
    run.script(
        "document.querySelector('#app-frame > div:nth-child(2) > div:nth-child(2) > div:nth-child(2)').click();"
    )
    wait_screen(run, "screen-chat-list")
    assert server_card_parts(run) == ["backdrop", "sheet"]
    run.screenshot("notice-group-card-after-tab-switch")
    top = run.script(f"return {sheet}.getBoundingClientRect().top;")
    assert top > 20
    click_at(run, 200, top / 2)
    wait_for(lambda: server_card_parts(run) == [], what="the card to close")
    assert shown_screen(run) == "screen-chat-list"
    assert run.close() == 0


BROKEN_PHOTO = "/e2e/missing-avatar.png"
AVATAR = "document.querySelector('[data-server-card=\"sheet\"] [style*=\"border-radius: 16px\"] > div > div')"


@pytest.fixture(scope="module")
def broken_avatar(module_launch, module_home, module_stand_in):
    """The group card with a photo that the media service answers with 404, once its avatar gave up;
    one start for the tests below, which only read, and which stand last in the file."""
    seed_store(module_home, {"tavikaccountid_session": session_value(OWN)})
    run = module_launch(FIXTURE, "--app", env=module_stand_in.env)
    run.wait_text("store-ready", "ready")
    wait_screen(run, "screen-home-feed")
    run.session.find_element("id", "open-server-card-broken-photo").click()
    wait_for(lambda: server_card_parts(run) == ["backdrop", "sheet"], what="the group card")
    wait_for(lambda: run.script(f"return {AVATAR}.querySelector('img') === null;"), timeout=20, what="the fallback")
    yield run
    assert run.close() == 0


def asked_for_the_photo(stand_in):
    """The picture's loads by the img (its retries); the media cache's one
    copying fetch ("cors" mode) is not one of them."""
    return [
        r["query"]
        for r in stand_in.requests("media", BROKEN_PHOTO)
        if dict(r.get("headers") or []).get("sec-fetch-mode") != "cors"
    ]


def test_an_avatar_whose_picture_fails_is_asked_three_times_then_falls_back(broken_avatar, module_stand_in):
    run = broken_avatar
    # Plain, then with the retry counter; all before the fallback.
    assert asked_for_the_photo(module_stand_in)[:3] == ["", "_r=1", "_r=2"]
    # The group card gives no initials: the group silhouette stands in.
    assert run.script(f"return {AVATAR}.querySelector('svg') !== null;")
    run.screenshot("notice-avatar-fallback")


def test_an_avatar_whose_picture_fails_is_not_asked_again_after_the_fallback(broken_avatar, module_stand_in):
    # The guard's own retries would come 0.4, 2.9 and 12.9 s after the first failure.
    try:
        wait_for(lambda: len(asked_for_the_photo(module_stand_in)) > 3, timeout=14, what="a fourth request")
    except AssertionError:
        pass  # none came
    assert asked_for_the_photo(module_stand_in) == ["", "_r=1", "_r=2"]
