"""Home in the real program with a seeded store: the feed's lines, the gear to
Home Settings, username findability behind its typed sentence, a group's
"All" turned off through its confirmation, one lootbox opened in the
Brainrots tab, and the rules and switches read back after a restart."""

import base64
import time

from conftest import PROGRAM, control_get, proto_record, seed_store, session_value, stored_values, wait_for
from test_first_screens import click_tab, wait_screen
from test_user_state_sync import state_posts

OWN = "tavikaccountid5"
TOKEN = "e2e-token"  # the stand-in keys an account by a bearer that is not a JWT by the bearer itself
GROUP_ID = "grp-walkers"
GROUP_NAME = "Walkers"
SCAMMER_PHRASE = "I understand turning this on means scammers can contact me"
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
HOUR = 3600


def serve_walkers(stand_in):
    """The service lists the group too: the start-up reconcile keeps only
    the groups the service lists."""
    stand_in.put_state(f"groups/{GROUP_ID}", {
        "group_id": GROUP_ID, "name": GROUP_NAME, "searchable": False, "group_link_enabled": True,
        "tavikaccountid": TOKEN, "created_at": "2026-01-01T00:00:00Z"})
    stand_in.put_state(f"my-groups/{TOKEN}", {"groups": [GROUP_ID]})


def group_seed():
    group = proto_record({1: GROUP_ID, 2: GROUP_NAME, 5: int(time.time()) - 86_400})  # UserGroupRecord
    return {"app.chat.user_groups": proto_record({1: [group]})}  # UserGroupRecordsList


def signed_in(home, extra=None):
    seed_store(home, {"tavikaccountid_session": session_value(OWN, TOKEN), **(extra or {})})


def find(run, xpath):
    return run.session.find_element("xpath", xpath)


def present(run, xpath):
    return bool(run.session.find_elements("xpath", xpath))


def click(run, xpath):
    wait_for(lambda: present(run, xpath), what=xpath)
    find(run, xpath).click()


def feed_lines(run):
    """Each line's header (who wrote, and where) and body."""
    return run.script(
        "return Array.from(document.querySelectorAll('#chat-messages-scroll .home-feed-line'))"
        ".map(e => e.querySelector('[data-sender-name]').textContent + ' '"
        " + e.querySelector('[data-body]').textContent);"
    )


def open_home_settings(run):
    wait_screen(run, "screen-home-feed")
    run.session.find_element("css selector", "#home-settings-gear").click()
    run.wait_element("screen-home-settings")


USERNAME_PILL = "//*[@id='screen-home-settings']//button[span[text()='Username']]"
ALL_PILL = f"//*[@id='screen-home-settings']//div[span[text()='{GROUP_NAME}']]/div/button[text()='All']"


def pill_on(run, xpath):
    return find(run, xpath).get_attribute("data-on")


def group_pills(run):
    return run.script(
        "return Array.from(document.evaluate(arguments[0], document, null, XPathResult.ANY_TYPE, null)"
        ".iterateNext().parentNode.children).map(b => [b.textContent, b.dataset.on]);",
        ALL_PILL,
    )


def turn_on_username_findability(run, screenshot=None):
    click(run, USERNAME_PILL)
    field = "//input[@placeholder='Type the sentence above']"
    wait_for(lambda: present(run, field), what="the sentence field")
    turn_on = "//button[text()='Turn on']"
    assert find(run, turn_on).get_attribute("disabled") is not None
    # Capitals and blanks around the sentence still match it.
    find(run, field).send_keys("  " + SCAMMER_PHRASE.upper() + " ")
    wait_for(lambda: find(run, turn_on).get_attribute("disabled") is None, what="'Turn on' enabled")
    if screenshot:
        run.screenshot(screenshot)
    find(run, turn_on).click()
    wait_for(lambda: not present(run, turn_on), what="the dialog to close")
    wait_for(lambda: pill_on(run, USERNAME_PILL) == "true", what="the Username pill on")


def turn_off_all_for_the_group(run, screenshot=None):
    assert pill_on(run, ALL_PILL) == "true"
    click(run, ALL_PILL)
    question = "//p[text()='Turn off All for this group?']"
    wait_for(lambda: present(run, question), what="the confirmation")
    # Nothing changes before the confirmation.
    assert pill_on(run, ALL_PILL) == "true"
    if screenshot:
        run.screenshot(screenshot)
    click(run, "//button[text()='Confirm']")
    wait_for(lambda: not present(run, question), what="the confirmation to close")
    wait_for(lambda: pill_on(run, ALL_PILL) == "false", what="the All pill off")


def account_setting(stand_in, path):
    return control_get(stand_in, "state")["account_settings"].get(TOKEN, {}).get(path)


def test_home_shows_feed_lines_from_cached_messages_and_received_records(launch, home, stand_in):
    now = int(time.time())
    cached_chat = f"app-dm:{OWN}-tavikaccountid8"
    received_chat = f"app-dm:{OWN}-tavikaccountid9"
    cached = proto_record(
        {
            1: (now + 10 * 86_400) * 1000,  # expires_at_ms
            2: [proto_record({1: 1, 2: "The tickets are booked", 11: now - 600, 16: 77})],  # ChatMessage
        }
    )
    received_at_ms = (now - 60) * 1000
    received = proto_record(
        {
            1: [
                proto_record(  # InboundDmMessage
                    {
                        1: received_chat,
                        3: "mira",
                        5: "Are we still on for Friday?",
                        6: (received_at_ms - SNOWFLAKE_EPOCH_MS) << 22,
                        7: now - 60,
                    }
                )
            ]
        }
    )
    # The chat list's direct chats are the received records, as the DM channel
    # list and the received message left them (ReceivedDmRecord: chat id,
    # title, handle, last seen, last body).
    records = proto_record(
        {
            1: [
                proto_record({1: cached_chat, 2: "Eight", 7: now - 3600}),
                proto_record({1: received_chat, 2: "mira", 5: "mira", 7: now - 60, 8: "Are we still on for Friday?"}),
            ]
        }
    )
    signed_in(
        home,
        {
            f"app.chat.messages.{cached_chat}": cached,
            "app.chat.inbound_dm_messages": received,
            "app.chat.received_dm_channels": records,
        },
    )
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: len(feed_lines(run)) == 2, what="two feed lines")
    older, newer = feed_lines(run)
    # Oldest first: the cached message was sent ten minutes ago, the record a minute ago.
    assert "direct messaged you" in older and older.endswith("The tickets are booked"), older
    assert "mira" in newer and newer.endswith("Are we still on for Friday?"), newer
    run.screenshot("home-feed-lines")

    run.session.find_element("css selector", "#home-settings-gear").click()
    run.wait_element("screen-home-settings")
    assert not run.has_element("screen-home-feed")
    run.screenshot("home-settings")
    assert run.close() == 0


def test_username_findability_turns_on_after_the_typed_sentence(launch, home, stand_in):
    signed_in(home)
    run = launch(PROGRAM, env=stand_in.env)
    open_home_settings(run)
    assert pill_on(run, USERNAME_PILL) == "false"
    turn_on_username_findability(run, screenshot="home-settings-username-sentence")
    path = "/v1/me/allow-username-search"
    wait_for(lambda: stand_in.requests("chat_api", path), what="the username switch request")
    sent = stand_in.requests("chat_api", path)
    assert [(r["method"], base64.b64decode(r["body_base64"])) for r in sent] == [("POST", b"\x08\x01")]
    assert account_setting(stand_in, path) is True
    run.screenshot("home-settings-username-on")
    assert run.close() == 0


def test_a_groups_all_turns_off_after_confirm_and_the_service_gets_the_prefs(launch, home, stand_in):
    serve_walkers(stand_in)
    signed_in(home, group_seed())
    run = launch(PROGRAM, env=stand_in.env)
    open_home_settings(run)
    turn_off_all_for_the_group(run, screenshot="home-settings-group-all-confirm")
    prefs = lambda: control_get(stand_in, "state/notification-prefs")["prefs"].get(TOKEN, {}).get(GROUP_ID)
    wait_for(prefs, what="the notification prefs")
    assert prefs() == {"all": False, "everyone": True, "you": True, "role": True}
    assert group_pills(run) == [
        ["DM/FR", "false"],
        ["All", "false"],
        ["@everyone", "true"],
        ["@you", "true"],
        ["@role", "true"],
    ]
    run.screenshot("home-settings-group-all-off")
    assert run.close() == 0


def i64_value(n):
    return proto_record({1: n})  # I64Value


LOOTBOX_CREDIT = "const e = document.querySelector('#lootbox-credit > span'); return e ? e.textContent : null;"


def open_brainrots_with_three_boxes(launch, home, stand_in):
    """The Brainrots tab of an account the service gives three lootboxes (the store says none)."""
    # The hour ahead keeps the hourly credit from adding a box during the test.
    hour_ahead = int(time.time()) // HOUR + 1
    stand_in.put_state(f"lootboxes/{TOKEN}", {"boxes": 3, "last_credit_hour": hour_ahead})
    signed_in(
        home,
        {"app.chat.lootbox_count": i64_value(0), "app.chat.lootbox_last_utc_hour": i64_value(hour_ahead)},
    )
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 2)
    wait_screen(run, "screen-collectibles")
    # The service's balance replaces the stored 0.
    wait_for(lambda: run.script(LOOTBOX_CREDIT) == "3 left", what="the service's three boxes")
    assert run.text("lootbox-open") == "Open 3"
    return run


def test_opening_one_lootbox_lowers_the_count_and_shows_the_pull(launch, home, stand_in):
    run = open_brainrots_with_three_boxes(launch, home, stand_in)
    credit = LOOTBOX_CREDIT
    run.screenshot("brainrots-three-boxes")

    run.session.find_element("css selector", "#lootbox-area > div:nth-child(2) > div:first-child").click()
    first_slot = "return document.querySelector('#lootbox-area > div:nth-child(2) > div:first-child').textContent;"
    wait_for(lambda: run.script(first_slot).startswith("Pulled 1\u00d7 "), what="the pulled card")
    wait_for(lambda: run.script(credit) == "2 left", what="the count to drop")
    assert run.text("lootbox-open") == "Open 2"
    opened = stand_in.requests("chat_api", "/v1/brainrots/lootbox-open")
    assert [base64.b64decode(r["body_base64"]) for r in opened] == [b"\x08\x01"]  # LootboxOpenRequest count 1
    run.screenshot("brainrots-one-box-opened")
    assert run.close() == 0


def test_rules_and_switches_survive_a_restart(launch, home, stand_in):
    serve_walkers(stand_in)
    signed_in(home, group_seed())
    run = launch(PROGRAM, env=stand_in.env)
    open_home_settings(run)
    turn_on_username_findability(run)
    turn_off_all_for_the_group(run)
    click(run, "//*[text()='Show Outgoing tab']/../..")
    # Switches and rules are written through to the store's file by its flush.
    wait_for(lambda: stored_values(home).get("app.home.ocd_outgoing_tab") == b"\x08\x01", what="the stored switch")
    wait_for(lambda: "app.chat.home_group_rules" in stored_values(home), what="the stored rules")
    wait_for(lambda: stored_values(home).get("app.discover.username") == b"\x08\x01", what="the stored username")
    # The next start applies the service's user state over the stored one, so
    # the switch must have reached it first (field 23, allow_username_search).
    wait_for(lambda: any(b"\xb8\x01\x01" in base64.b64decode(p["body_base64"]) for p in state_posts(stand_in)),
             timeout=20, what="the username switch pushed")
    assert run.close() == 0

    again = launch(PROGRAM, env=stand_in.env)
    wait_screen(again, "screen-home-feed")
    # The Outgoing switch shows its pills on Home.
    again.wait_element("home-pill-outgoing")
    again.screenshot("home-after-restart")
    again.session.find_element("css selector", "#home-settings-gear").click()
    again.wait_element("screen-home-settings")
    wait_for(lambda: present(again, ALL_PILL), what="the group card")
    assert pill_on(again, USERNAME_PILL) == "true"
    assert group_pills(again) == [
        ["DM/FR", "false"],
        ["All", "false"],
        ["@everyone", "true"],
        ["@you", "true"],
        ["@role", "true"],
    ]
    again.screenshot("home-settings-after-restart")
    assert again.close() == 0
