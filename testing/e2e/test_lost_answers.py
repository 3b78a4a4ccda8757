"""Writes whose answer the network lost after the service had carried them
out, in the real program against the stand-in: the connection closes before
any byte of the answer comes. The client sends such a write again by itself
only with the same idempotency key, which the service answers from the
first, so a gift moves one card and an opening opens each box once."""

import base64

from conftest import control_get, wait_for
from test_gift_sheet import FIND, OWN, open_gift_sheet_in_drews_chat
from test_home import LOOTBOX_CREDIT, TOKEN, open_brainrots_with_three_boxes

GIFT = "/v1/brainrots/gift"
OPEN = "/v1/brainrots/lootbox-open"


def keys_of(requests):
    return [dict(r["headers"]).get("idempotency-key") for r in requests]


def test_a_gift_whose_answer_was_lost_moves_one_card(launch, home, stand_in):
    run, peer = open_gift_sheet_in_drews_chat(launch, home, stand_in)
    find = FIND
    card = "[data-app-test='brainrot-card-3']"
    wait_for(lambda: run.script(find, card), timeout=20, what="the card")
    run.session.find_element("css selector", card).click()
    rows = "[data-app-test='gift-recipients'] > div"
    wait_for(lambda: run.script(find, rows), timeout=20, what="the peer as the candidate")
    run.session.find_element("css selector", rows).click()
    wait_for(lambda: run.script(find, "[data-app-test='gift-picked']"), what="the picked recipient")

    inventories = lambda: control_get(stand_in, "state")["inventories"]
    own_before = inventories()[OWN]["counts"]["3"]
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": GIFT, "action": "act_then_close",
                        "count": 1})
    run.session.find_element("css selector", "[data-app-test='gift-send']").click()
    wait_for(lambda: not run.script(find, "[data-app-test='brainrot-cards-popup']"), what="the sheet to close")
    wait_for(lambda: inventories().get(peer, {}).get("counts", {}).get("3") == 1, timeout=20,
             what="the copy at the peer")
    gifts = stand_in.requests("chat_api", GIFT)
    assert len(gifts) == 2, "the lost answer's gift and the client's one re-send"
    keys = keys_of(gifts)
    assert keys[0] and keys[0] == keys[1], keys
    assert inventories()[peer]["counts"]["3"] == 1
    assert inventories()[OWN]["counts"].get("3", 0) == own_before - 1, "one card left the sender"
    run.screenshot("lost-answer-gift-sent-once")
    assert run.close() == 0


def test_open_three_whose_first_answer_was_lost_opens_three_boxes(launch, home, stand_in):
    run = open_brainrots_with_three_boxes(launch, home, stand_in)
    credit = LOOTBOX_CREDIT

    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": OPEN, "action": "act_then_close",
                        "count": 1})
    run.session.find_element("css selector", "#lootbox-open").click()
    opened = lambda: stand_in.requests("chat_api", OPEN)
    wait_for(lambda: len(set(keys_of(opened()))) == 3, timeout=20, what="three openings")
    wait_for(lambda: run.script(credit) == "0 left", what="the count to reach 0")
    keys = keys_of(opened())
    assert len(keys) == 4 and keys[0] == keys[1], keys
    assert all(base64.b64decode(r["body_base64"]) == b"\x08\x01" for r in opened())
    cards = control_get(stand_in, "state")["inventories"][TOKEN]
    pulled = sum(cards.get("counts", {}).values()) + sum(cards.get("golden_counts", {}).values())
    assert pulled == 3, cards
    body = run.script("return document.body.innerText;")
    assert "Couldn't open" not in body, body
    run.screenshot("lost-answer-open-three")
    assert run.close() == 0
