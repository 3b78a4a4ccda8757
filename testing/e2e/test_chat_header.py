"""The chat header in the real program against the stand-in's seeded account:
Home's "+" menu and the privacy sheet behind the house, a direct chat opened
before its details come naming its peer once they do, a direct chat's
"Chat options" menu blocking and unblocking its peer on the service (the
blocked bar showing and going), and a group channel's header line."""

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_channel_select import open_garden
from test_chat_list import open_chats, row_ids, sign_in_by_mail
from test_first_screens import click_tab, wait_screen

# How long the stand-in holds a direct chat's details back: under the
# client's limit for one request, so that they do come.
HELD_DETAILS_MS = 12_000


def menu_labels(run):
    return run.script(
        "const m = document.querySelector('[data-app-test=\"header-menu\"]');"
        "return m ? Array.from(m.children).map(r => r.textContent) : [];")


def friendship_actions(stand_in):
    return [r["body_text"] for r in stand_in.requests("chat_api", "/v1/friendships/action")]


def blocked_bar(run):
    return run.script("return document.querySelector('[data-app-test=\"chat-blocked-by-me-bar\"]') !== null;")


def test_home_plus_menu_and_privacy_sheet_then_a_chats_options(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    wait_screen(run, "screen-home-feed")

    run.session.find_element("css selector", "#home-new-chat").click()
    wait_for(lambda: menu_labels(run) == ["Add Friend", "New Group", "Join Group"], what="the new-chat menu")
    run.screenshot("home-new-chat-menu")
    run.session.find_element("css selector", "[data-app-test='header-menu-catcher']").click()
    wait_for(lambda: menu_labels(run) == [], what="the menu to close")

    run.session.find_element("css selector", "#screen-home-feed [data-app-test='chat-header-avatar-tap']").click()
    run.wait_element("privacy-badge")
    assert run.text("privacy-badge") == "\U0001F512 Home is private to you"
    assert run.has_element("privacy-push-row")
    run.screenshot("home-privacy-sheet")
    run.session.find_element("css selector", "#privacy-got-it").click()
    wait_for(lambda: not run.has_element("privacy-badge"), what="the sheet to close")

    # A direct chat: the gear's menu, then block and unblock its peer.
    open_chats(run, made)
    dm = made["dms"][-1]
    run.session.find_element("css selector", f".chat-row[data-chat-id='{dm['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: "Block user" in menu_labels(run), what="the chat options")
    assert menu_labels(run)[:3] == ["Call", "Video Call", "Search"]
    assert menu_labels(run)[-1] == "Mute push notifications"
    run.screenshot("chat-options-menu")

    run.session.find_element("css selector", "#chat-option-block").click()
    wait_for(lambda: len(friendship_actions(stand_in)) == 1, what="the block request")
    assert "block" in friendship_actions(stand_in)[0] and "unblock" not in friendship_actions(stand_in)[0]
    wait_for(lambda: blocked_bar(run), what="the blocked bar")
    run.screenshot("chat-blocked")

    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: "Unblock user" in menu_labels(run), what="Unblock in the menu")
    run.session.find_element("css selector", "#chat-option-block").click()
    wait_for(lambda: len(friendship_actions(stand_in)) == 2, what="the unblock request")
    assert "unblock" in friendship_actions(stand_in)[1]
    wait_for(lambda: not blocked_bar(run), what="the blocked bar to go")

    # A group channel: the group's name, then the channel after "#".
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    open_garden(run, made)
    wait_for(lambda: run.script(
        "return document.querySelector(\".channel-row[data-channel='general']\") !== null;"), timeout=30,
        what="the general channel")
    run.session.find_element("css selector", ".channel-row[data-channel='general']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: run.has_element("chat-header-channel-line"), what="the channel line")
    spans = run.script("return Array.from(document.getElementById('chat-header-channel-line').children)"
                       ".map(s => s.textContent);")
    assert spans == ["Garden Club", "#general"]
    run.screenshot("chat-header-channel-line")
    assert run.close() == 0


def header_title(run):
    return run.script("const t = document.getElementById('chat-header-title'); return t ? t.textContent : null;")


def test_a_chat_opened_before_its_details_names_its_peer_once_they_come(launch, home, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    late = made["dms"][0]
    # The chat's details (its room resolved, with the peer's name) come late.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": "/v1/dm/resolve", "action": "delay",
                        "delay_ms": HELD_DETAILS_MS, "body_contains": late["peer"]})
    # And the peer's profile, which the chat list's rows look up by the user name they show.
    slug = late["name"].split()[0].lower()
    stand_in.add_fault({"service": "*", "method": "GET", "path": f"/v1/accounts/{slug}*", "action": "delay",
                        "delay_ms": HELD_DETAILS_MS})
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid1", "tavikaccountid1")})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: late["chat_id"] in row_ids(run), timeout=30, what="the chat's row")
    run.session.find_element("css selector", f".chat-row[data-chat-id='{late['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    composer = "return document.getElementById('chat-composer-input').placeholder;"
    assert (header_title(run), run.script(composer)) == ("@blake", "Message #@blake"), \
        "the details came before the chat opened: hold them longer"

    wait_for(lambda: header_title(run) == late["name"], timeout=HELD_DETAILS_MS / 1000 + 30,
             what="the peer's name in the header")
    assert run.script(composer) == "Message #blake-rivers"
    run.screenshot("chat-header-after-late-details")
    assert run.close() == 0
