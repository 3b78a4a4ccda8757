"""Writes whose answer the network lost after the service had carried them
out, in the real program against the stand-in: the connection closes before
any byte of the answer comes. The client sends such a write again by itself
only with the same idempotency key, which the service answers from the
first, so a gift moves one card and an opening opens each box once."""

import base64
import time

from conftest import PROGRAM, control, control_get, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_first_screens import click_tab, wait_screen
from test_home import HOUR, TOKEN, i64_value, signed_in

OWN = "tavikaccountid5"
GIFT = "/v1/brainrots/gift"
OPEN = "/v1/brainrots/lootbox-open"


def keys_of(requests):
    return [dict(r["headers"]).get("idempotency-key") for r in requests]


def test_a_gift_whose_answer_was_lost_moves_one_card(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    drew = made["dms"][2]
    peer = drew["peer"]
    run.session.find_element("css selector", f".chat-row[data-chat-id='{drew['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    find = "return document.querySelector(arguments[0]);"
    wait_for(lambda: run.script(find, "[data-app-test='composer-gift']"), timeout=20, what="the gift button")
    run.session.find_element("css selector", "[data-app-test='composer-gift']").click()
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
    hour_ahead = int(time.time()) // HOUR + 1
    stand_in.put_state(f"lootboxes/{TOKEN}", {"boxes": 3, "last_credit_hour": hour_ahead})
    signed_in(home, {"app.chat.lootbox_count": i64_value(0), "app.chat.lootbox_last_utc_hour": i64_value(hour_ahead)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 2)
    wait_screen(run, "screen-collectibles")
    credit = "const e = document.querySelector('#lootbox-credit > span'); return e ? e.textContent : null;"
    wait_for(lambda: run.script(credit) == "3 left", what="the service's three boxes")
    assert run.text("lootbox-open") == "Open 3"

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
