"""Finding people in the real program against the stand-in's demo account:
Home's "+" → "Add Friend" searches as the user types and lists the seeded
hits; tapping one opens its direct chat. In a Garden Club channel, "@" in
the composer offers everyone, the group's roles and its members."""

from conftest import PROGRAM, control, wait_for
from test_channel_select import open_garden
from test_chat_header import menu_labels
from test_chat_list import sign_in_by_mail
from test_first_screens import shown_screen, wait_screen

HITS = [
    {"tavikaccountid": "tavikaccountid9003", "username": "drew", "display_name": "Drew Lane",
     "country": "Singapore", "mutual_friends_count": 2},
    {"tavikaccountid": "tavikaccountid9010", "username": "andre", "display_name": "Andre Silva",
     "country": "Portugal", "mutual_friends_count": 1},
    {"tavikaccountid": "tavikaccountid9011", "username": "blake2", "display_name": "Blake Other"},
]


def result_texts(run):
    return run.script(
        "return [...document.querySelectorAll(\"[data-app-test='add-friend-result']\")].map(r => r.textContent);")


def test_add_friend_finds_people_and_at_offers_members(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    stand_in.put_state("user-search", {"hits": HITS})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    wait_screen(run, "screen-home-feed")

    run.session.find_element("css selector", "#home-new-chat").click()
    wait_for(lambda: "Add Friend" in menu_labels(run), what="the new-chat menu")
    run.session.find_element("css selector", "#new-chat-add-friend").click()
    field = wait_for(lambda: run.session.find_elements("css selector", "[data-app-test='add-friend-input']"),
                     what="the Add Friend dialog")[0]
    field.send_keys("dre")
    wait_for(lambda: len(result_texts(run)) == 2, timeout=15, what="the two matches")
    rows = result_texts(run)
    assert "Drew Lane" in rows[0] and "@drew \u00b7 Singapore" in rows[0] and "2 mutual friends" in rows[0]
    assert "Andre Silva" in rows[1] and "1 mutual friend" in rows[1]
    searched = [r["query"] for r in stand_in.requests("chat_api", "/v1/users/search")]
    assert "q=dre&limit=10" in searched
    run.screenshot("add-friend-results")

    run.session.find_elements("css selector", "[data-app-test='add-friend-result']")[0].click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: "9003" in (run.script(
        "return document.getElementById('screen-chat').dataset.chatId;") or ""), what="Drew's direct chat")
    assert not run.script("return !!document.querySelector(\"[data-app-test='add-friend-card']\");")

    # A Garden Club channel: "@" lists everyone, the roles and the members.
    run.session.find_element("css selector", "#chat-back").click()
    wait_for(lambda: shown_screen(run) in ("screen-home-feed", "screen-chat-list"), what="a screen with tabs")
    open_garden(run, made)
    wait_for(lambda: run.script(
        "return document.querySelector(\".channel-row[data-channel='general']\") !== null;"), timeout=30,
        what="the general channel")
    run.session.find_element("css selector", ".channel-row[data-channel='general']").click()
    wait_screen(run, "screen-chat")
    composer = run.session.find_element("id", "chat-composer-input")
    composer.send_keys("Hello @")
    wait_for(lambda: run.script(
        "return !!document.querySelector(\"[data-app-test='mention-suggestions']\");"), timeout=15,
        what="the mention suggestions")
    labels = run.script(
        "return [...document.querySelectorAll(\"[data-app-test='mention-suggestions'] > div\")]"
        ".map(r => r.firstChild.textContent);")
    assert labels[0] == "Everyone in this group"
    assert 1 < len(labels) <= 6
    run.screenshot("composer-mention-suggestions")

    composer.send_keys("dr")
    wait_for(lambda: run.script(
        "const l = document.querySelector(\"[data-app-test='mention-suggestions']\");"
        "return !!l && l.textContent.includes('@drew');"), timeout=15, what="Drew among the members")
    run.session.find_element("css selector", "[data-app-test='mention-suggestions'] > div").click()
    wait_for(lambda: run.script("return document.getElementById('chat-composer-input').value;") == "Hello @drew ",
             what="the completed mention")
