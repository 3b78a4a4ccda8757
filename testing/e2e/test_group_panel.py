"""The group info panel in the real program, on the stand-in's seeded Garden
Club (120 members, the group link on): the picture of #general
opens it on "Members (120)", "Load more members" fetches the second page, a
search across all channels shows the result cards, a member's gear opens the
member permissions page where a new role is toggled, and "Invite people"
opens the invite sheet whose "Copy link" shows "Copied!". The members' pictures
are looked up a page of members at a time, and a new display name of the user
shows in the member list as soon as the account page saved it."""

import base64
import time

from conftest import PROGRAM, click_settled, control, wait_for
from test_channel_select import open_garden, uuid_of
from test_chat_list import sign_in_by_mail
from test_first_screens import click_tab, wait_screen

GARDEN = "grp-garden"
# The members only the member list shows: tavikaccountid9100 onwards.
GARDENERS = [f"tavikaccountid{9100 + n}" for n in range(116)]
LOOKUP = "/v1/accounts/by-tavikaccountids"
OWN = "tavikaccountid1"
PEER = "tavikaccountid9002"
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000


def snowflake(unix_ms, low):
    return ((unix_ms - SNOWFLAKE_EPOCH_MS) << 22) | low


def by_test(run, name):
    return run.session.find_elements("css selector", f"[data-app-test='{name}']")


def tab_text(run, label):
    return run.script(
        "const t = document.querySelector(`[data-app-test='info-tab'][data-tab='${arguments[0]}']`);"
        "return t ? t.textContent : null;", label)


def seed_channels(stand_in):
    """Messages in #general and #seed-swap that name the tomatoes."""
    now = int(time.time() * 1000)
    for name, bodies in (("general", ["Tomato seedlings are up", "Watering rota for the week"]),
                         ("seed-swap", ["Swapping cherry tomato seeds", "Anyone have basil?"])):
        rows = [{"message_id": snowflake(now - (10 - i) * 60_000, i + 1), "author_id": PEER, "body": body}
                for i, body in enumerate(bodies)]
        stand_in.put_state(f"history/{uuid_of(stand_in, GARDEN, name)}", {"rows": rows})


def at_garden_channel(launch, stand_in, name="general"):
    """The stand-in's seeded account signed in by e-mail, in one of the garden's channels."""
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    open_channel(run, name)
    return run


def open_channel(run, name):
    wait_for(lambda: run.script(
        f"return document.querySelector(\".channel-row[data-channel='{name}']\") !== null;"), timeout=30,
        what=f"the {name} channel")
    run.session.find_element("css selector", f".channel-row[data-channel='{name}']").click()
    wait_screen(run, "screen-chat")


def test_the_garden_panel_members_search_roles_and_invite(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN)
    record = control(stand_in, "GET", f"/state/groups/{GARDEN}")
    record.update({"group_link_enabled": True, "url_slug": "gardenclub"})
    stand_in.put_state(f"groups/{GARDEN}", record)
    seed_channels(stand_in)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)

    # #seed-swap first, so its messages are cached for the all-channel search.
    open_garden(run, made)
    open_channel(run, "seed-swap")
    wait_for(lambda: "cherry tomato" in run.script("return document.body.textContent;"), timeout=30,
             what="#seed-swap's messages")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-channel-select")
    open_channel(run, "general")
    wait_for(lambda: "Tomato seedlings" in run.script("return document.body.textContent;"), timeout=30,
             what="#general's messages")

    # The picture opens the panel over every channel.
    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    wait_for(lambda: tab_text(run, "Members") == "Members (120)", timeout=30, what="Members (120)")
    wait_for(lambda: len(by_test(run, "member-row")) == 100, timeout=30, what="the first members page")
    run.screenshot("group-panel-members")

    footer = by_test(run, "load-more-members")[0]
    click_settled(run, footer)
    wait_for(lambda: len(by_test(run, "member-row")) == 120, timeout=30, what="the second members page")
    assert by_test(run, "load-more-members") == []

    # A search across all channels: one card per matching message.
    run.session.find_element("css selector", "[data-app-test='info-tab'][data-tab='Messages']").click()
    by_test(run, "info-search-input")[0].send_keys("tomato")
    wait_for(lambda: len(by_test(run, "search-card")) == 2, timeout=15, what="two result cards")
    assert tab_text(run, "Messages") == "Messages (2)"
    assert run.script("return document.querySelector(\"[data-app-test='info-scope-chip']\").textContent;") \
        == "in: Garden Club"
    run.screenshot("group-panel-search-cards")

    # A member's gear: the member permissions page, a new role, toggled on.
    run.session.find_element("css selector", "[data-app-test='info-tab'][data-tab='Members']").click()
    gear = by_test(run, "member-gear")[1]
    click_settled(run, gear)
    wait_for(lambda: run.script("return document.body.textContent.includes('Member permissions');"),
             what="the member permissions page")
    run.session.find_element("css selector", ".member-picker-tab[data-tab='Roles']").click()
    run.session.find_element("css selector", ".member-role-add").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.member-role-row').length;") >= 1,
             what="the new role")
    run.session.find_elements("css selector", ".member-role-row")[-1].click()
    wait_for(lambda: run.script(
        "const r = document.querySelectorAll('.member-role-row'); return r[r.length - 1].dataset.held;") == "true",
        what="the role to be held")
    run.screenshot("group-panel-member-role")

    # Back on the panel: the invite sheet, and its link copied.
    run.session.find_element("css selector", ".member-picker-back").click()
    wait_for(lambda: not run.script("return document.body.textContent.includes('Member permissions');"),
             what="the member permissions page to close")
    click_settled(run, by_test(run, "invite-people")[0])
    run.wait_element("app-invite-modal-root")
    link = by_test(run, "invite-link")[0].text
    assert link.endswith("/g/gardenclub") and "://" not in link
    run.screenshot("group-panel-invite-sheet")
    by_test(run, "invite-copy-link")[0].click()
    wait_for(lambda: not run.has_element("app-invite-modal-root"), what="the sheet to close")
    wait_for(lambda: run.script("return document.body.textContent.includes('Copied!');"), what="Copied!")
    assert run.close() == 0


def asked_ids(lookups):
    """The account keys the lookups carried (field 1 of the body, repeated)."""
    bodies = [base64.b64decode(r["body_base64"]) for r in lookups]
    return {key for key in GARDENERS for body in bodies
            if b"\x0a" + bytes([len(key)]) + key.encode() in body}


def test_the_members_pictures_cost_a_lookup_per_page(launch, stand_in):
    run = at_garden_channel(launch, stand_in)
    before = len(stand_in.requests("chat_api", LOOKUP))

    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    wait_for(lambda: len(by_test(run, "member-row")) == 100, timeout=30, what="the first members page")
    click_settled(run, by_test(run, "load-more-members")[0])
    wait_for(lambda: len(by_test(run, "member-row")) == 120, timeout=30, what="the second members page")
    since = lambda: stand_in.requests("chat_api", LOOKUP)[before:]
    wait_for(lambda: asked_ids(since()) == set(GARDENERS), timeout=30, what="every member's picture asked for")
    run.screenshot("group-panel-member-lookups")
    assert len(since()) <= 3, [len(base64.b64decode(r["body_base64"])) for r in since()]


def panel_back_to_chat_list(run):
    """From the panel over a channel: the channel, its group's channel list, then the chat list."""
    click_settled(run, by_test(run, "info-panel-back")[0])
    wait_for(lambda: not run.has_element("group-info-panel"), what="the channel again")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-channel-select")
    run.session.find_element("css selector", "#screen-channel-select .rail-back").click()
    wait_screen(run, "screen-chat-list")


def member_names(run):
    return run.script("return [...document.querySelectorAll(\"[data-app-test='member-name']\")].map(e => e.textContent);")


def open_members(run):
    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    wait_for(lambda: len(by_test(run, "member-row")) == 100, timeout=30, what="the first members page")


def test_a_new_display_name_shows_in_the_groups_member_list_at_once(launch, stand_in):
    run = at_garden_channel(launch, stand_in)
    open_members(run)
    assert "Avery Demo" in member_names(run)
    panel_back_to_chat_list(run)

    # Settings → Account: the display name changes.
    click_tab(run, 3)
    wait_for(lambda: run.has_element("settings-entry-account"), what="the settings root")
    run.session.find_element("id", "settings-entry-account").click()
    wait_screen(run, "screen-account")
    wait_for(lambda: run.has_element("account-edit-display_name"), what="the account page")
    run.session.find_element("id", "account-edit-display_name").click()
    field = run.session.find_element("id", "account-input-display_name")
    field.clear()
    field.send_keys("Avery Gardener")
    run.session.find_element("id", "account-save-display_name").click()
    wait_for(lambda: control(stand_in, "GET", f"/state/me/{OWN}").get("display_name") == "Avery Gardener",
             timeout=20, what="the new name on the service")

    # Back in the garden: the member list names the user anew.
    run.session.find_element("css selector", "#screen-account > div:first-child > div:first-child > div").click()
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']").click()
    wait_screen(run, "screen-channel-select")
    open_channel(run, "general")
    open_members(run)
    wait_for(lambda: "Avery Gardener" in member_names(run), timeout=15, what="the new name in the member list")
    assert "Avery Demo" not in member_names(run)
    run.screenshot("group-panel-renamed-member")
    assert run.close() == 0


def test_a_search_hit_reads_its_age_and_opens_the_channel_at_its_message(launch, stand_in):
    """A day-old message far up #general and a 4-minute-old one: the result cards read "1 day ago"
    and "4 mins ago" as the rows do, and a card shuts the panel with its message in view."""
    control(stand_in, "PUT", "/state/demo-account/" + OWN)
    now = int(time.time() * 1000)
    old = snowflake(now - 26 * 3_600_000, 1)
    rows = [{"message_id": old, "author_id": PEER, "body": "Frost tonight, cover the tomatoes"}]
    rows += [{"message_id": snowflake(now - (40 - i) * 60_000, i + 2), "author_id": PEER,
              "body": f"Bed {i} is weeded"} for i in range(30)]
    rows.append({"message_id": snowflake(now - 4 * 60_000, 40), "author_id": PEER, "body": "Tomatoes are red"})
    stand_in.put_state(f"history/{uuid_of(stand_in, GARDEN, 'general')}", {"rows": rows})
    run = at_garden_channel(launch, stand_in)
    wait_for(lambda: "Tomatoes are red" in run.script("return document.body.textContent;"), timeout=30,
             what="#general's newest message")

    # The picture opens the panel; the search finds both.
    click_settled(run, by_test(run, "chat-header-avatar-tap")[0])
    run.wait_element("group-info-panel")
    run.session.find_element("css selector", "[data-app-test='info-tab'][data-tab='Messages']").click()
    by_test(run, "info-search-input")[0].send_keys("tomato")
    wait_for(lambda: len(by_test(run, "search-card")) == 2, timeout=15, what="two result cards")
    texts = run.script("return [...document.querySelectorAll(\"[data-app-test='search-card']\")]"
                       ".map(c => c.textContent);")
    assert "1 day ago" in texts[0] and "Frost tonight" in texts[0], texts
    assert "4 mins ago" in texts[1] and "Tomatoes are red" in texts[1], texts
    run.screenshot("group-panel-search-ages")

    by_test(run, "search-card-preview")[0].click()
    wait_for(lambda: not run.has_element("group-info-panel"), timeout=10, what="the panel shut")

    def hit_in_view():
        return run.script(
            "const row = document.querySelector(`[data-server-msg-id='${arguments[0]}']`);"
            "const list = document.getElementById('chat-messages-scroll');"
            "if (!row || !list) return false;"
            "const r = row.getBoundingClientRect(), l = list.getBoundingClientRect();"
            "return r.top >= l.top && r.bottom <= l.bottom;", str(old))
    wait_for(hit_in_view, timeout=15, what="the day-old message in view")
    run.screenshot("group-panel-search-hit-opened")
