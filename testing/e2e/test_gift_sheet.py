"""Gifting a card from a chat in the real program against the stand-in's demo
account: the gift button opens the sheet of the account's cards (its golden
stack first, each tile with its sprite), a card leads to the recipient step,
the peer is picked and Send moves one copy to the peer's inventory at the
service; the sheet closes and the account's own cards are fetched again."""

from conftest import PROGRAM, click_settled, control, control_get, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_first_screens import wait_screen

OWN = "tavikaccountid5"


FIND = "return document.querySelector(arguments[0]);"


def open_gift_sheet_in_drews_chat(launch, home, stand_in):
    """The demo account signed in, its direct chat with Drew open and the gift sheet opened there;
    the run and Drew's account id."""
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    drew = made["dms"][2]
    run.session.find_element("css selector", f".chat-row[data-chat-id='{drew['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: run.script(FIND, "[data-app-test='composer-gift']"), timeout=20, what="the gift button")
    run.session.find_element("css selector", "[data-app-test='composer-gift']").click()
    return run, drew["peer"]


def test_gift_a_card_to_the_dm_peer(launch, home, stand_in):
    run, peer = open_gift_sheet_in_drews_chat(launch, home, stand_in)
    find = FIND
    grid = "[data-app-test='brainrot-grid']"
    wait_for(lambda: run.script(find, grid), timeout=20, what="the card grid")
    tiles = lambda: run.script(
        "return Array.from(document.querySelectorAll(arguments[0] + ' > div'))"
        ".map(e => e.getAttribute('data-app-test'));", grid)
    # The inventory the session fetched: the golden stack first, then by gold per hour, then by name.
    wait_for(lambda: tiles() == ["brainrot-card-5-gold", "brainrot-card-3", "brainrot-card-7",
                                 "brainrot-card-31", "brainrot-card-20"],
             timeout=20, what="the account's cards")
    sprites_loaded = ("return Array.from(document.querySelectorAll(arguments[0] + ' img'))"
                      ".every(i => i.complete && i.naturalWidth > 0);")
    wait_for(lambda: run.script(sprites_loaded, grid), timeout=20, what="the card sprites")
    # A long card name keeps to one line and ends in an ellipsis.
    names = run.script(
        "return Array.from(document.querySelectorAll(arguments[0] + ' [data-card-name]')).map(n =>"
        "  [n.textContent, n.getBoundingClientRect().height, n.scrollWidth > n.clientWidth]);", grid)
    assert len(names) == 5 and all(height < 20 for _, height, _ in names), names
    assert any(cut for _, _, cut in names), names
    run.screenshot("gift-sheet-grid")

    click_settled(run, run.session.find_element("css selector", "[data-app-test='brainrot-card-3']"))
    rows = "[data-app-test='gift-recipients'] > div"
    candidates = lambda: run.script(
        "return Array.from(document.querySelectorAll(arguments[0])).map(e => e.textContent);", rows)
    wait_for(lambda: candidates() and "Drew Lane" in candidates()[0], timeout=20, what="the peer as the candidate")
    assert len(candidates()) == 1, candidates()
    run.session.find_element("css selector", rows).click()
    wait_for(lambda: run.script(find, "[data-app-test='gift-picked']"), what="the picked recipient")
    run.screenshot("gift-sheet-recipient")

    fetches = len(stand_in.requests("chat_api", "/v1/brainrots/inventory"))
    before = control_get(stand_in, "state")["inventories"].get(peer, {}).get("counts", {})
    assert before.get("3", 0) == 0, before
    run.session.find_element("css selector", "[data-app-test='gift-send']").click()
    wait_for(lambda: not run.script(find, "[data-app-test='brainrot-cards-popup']"), what="the sheet to close")
    inventories = lambda: control_get(stand_in, "state")["inventories"]
    wait_for(lambda: inventories().get(peer, {}).get("counts", {}).get("3") == 1, timeout=20,
             what="the copy at the peer")
    assert inventories()[OWN]["counts"]["3"] == 1
    gifts = stand_in.requests("chat_api", "/v1/brainrots/gift")
    assert len(gifts) == 1, gifts
    # The own cards are fetched again after the gift.
    wait_for(lambda: len(stand_in.requests("chat_api", "/v1/brainrots/inventory")) > fetches, timeout=20,
             what="the inventory fetched again")
    assert run.close() == 0
