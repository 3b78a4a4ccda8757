"""The first lobby location in the real program against the stand-in: an
account with no stored location signs in; the page asks the three lobby
services in turn (the first never answers and is given up after 4 s, the
second says success false), the third's place is stored under
"app.chat.lobby", and the next start, finding it there, asks no service.
A second account signed in after a sign-out in the same run gets a lookup
of its own, and the device's address book is read and sent for it too."""

import base64
import json

from conftest import PROGRAM, control_get, proto_record, seed_store, session_value, stored_values, wait_for
from test_address_book_sync import PATH_KEY, THREE, sent_contacts
from test_archive_import import sign_in_by_mailed_link, sign_out
from test_first_screens import wait_screen
from test_friend_graph import token_of

A = "tavikaccountid5"
B = "tavikaccountid6"
LOBBY_KEY = "app.chat.lobby"


def lobby_requests(stand_in):
    return [r["path"] for r in control_get(stand_in, "requests?service=ip_lobby")["requests"]]


def test_the_first_start_stores_the_place_of_the_network_address(launch, home, stand_in):
    stand_in.put_state(f"me/{A}", {"tavikaccountid": A, "username": "ana", "display_name": "Ana", "phone": "+6581234567"})
    stand_in.put_state("ip-lobby", {"latitude": 38.7223, "longitude": -9.1393, "city": "Lisbon", "country": "Portugal"})
    stand_in.add_fault({"service": "ip_lobby", "path": "/lobby-1/json", "action": "hang", "count": 1})
    stand_in.add_fault({"service": "ip_lobby", "path": "/lobby-2/json", "status": 200, "count": 1,
                        "content_type": "application/json",
                        "body": {"success": False, "latitude": 1.0, "longitude": 2.0, "city": "Nowhere"}})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    stored = lambda: stored_values(home).get(LOBBY_KEY, b"")
    wait_for(lambda: b"Lisbon, Portugal" in stored(), timeout=30, what="the lobby place stored")
    assert lobby_requests(stand_in) == ["/lobby-1/json", "/lobby-2/json", "/lobby-3/json"]
    value = stored()
    assert b"38.72230, -9.13930" in value  # the label, five decimals each
    assert b"\x2a\x02ip" in value  # method (field 5) "ip"
    assert b"Nowhere" not in value
    run.screenshot("lobby-location-first-start")
    assert run.close() == 0

    # A stored location is never looked up again.
    state_pulls = lambda: len(stand_in.requests("chat_api", "/v1/me/state"))
    before = state_pulls()
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: state_pulls() > before, timeout=20, what="the second start's user-state pull")
    run.screenshot("lobby-location-second-start")
    assert run.close() == 0
    assert len(lobby_requests(stand_in)) == 3
    assert b"Lisbon, Portugal" in stored()


def bearer_account(request):
    """The account that the request's bearer token names."""
    bearer = next((value for name, value in request["headers"] if name == "authorization"), "")
    claim = bearer.removeprefix("Bearer ").split(".")[1] if bearer.count(".") >= 2 else ""
    return json.loads(base64.urlsafe_b64decode(claim + "=" * (-len(claim) % 4))).get("tavikaccountid") if claim else ""


def contact_uploads_of(stand_in, account):
    """The address-book uploads sent for the account."""
    return [r for r in stand_in.requests("chat_api", "/v1/contacts")
            if r["method"] == "POST" and bearer_account(r) == account]


def test_a_second_account_signed_in_after_a_sign_out_gets_its_own_place(launch, home, stand_in, tmp_path):
    book = tmp_path / "contacts.vcf"
    book.write_text(THREE, encoding="utf-8")
    stand_in.put_state(f"me/{A}", {"tavikaccountid": A, "username": "ana", "display_name": "Ana", "phone": "+6581234567"})
    stand_in.put_state(f"me/{B}", {"tavikaccountid": B, "username": "bea", "display_name": "Bea", "phone": "+6581234568"})
    stand_in.put_state("ip-lobby", {"latitude": 38.7223, "longitude": -9.1393, "city": "Lisbon", "country": "Portugal"})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A)), PATH_KEY: proto_record({1: str(book)})})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    stored = lambda: stored_values(home).get(LOBBY_KEY, b"")
    wait_for(lambda: b"Lisbon, Portugal" in stored(), timeout=30, what="the first account's place")
    asked = len(lobby_requests(stand_in))
    wait_for(lambda: len(contact_uploads_of(stand_in, A)) == 1, timeout=30, what="the first account's address book")

    # The network address now places the program elsewhere; the next account is asked for anew.
    stand_in.put_state("ip-lobby", {"latitude": 41.1579, "longitude": -8.6291, "city": "Porto", "country": "Portugal"})
    sign_out(run)
    sign_in_by_mailed_link(run, stand_in, B, "bea@tavik.test")
    wait_for(lambda: b"Porto, Portugal" in stored(), timeout=30, what="the second account's own place")
    assert len(lobby_requests(stand_in)) > asked
    assert b"Lisbon" not in stored()
    # The sign-out emptied the contact ledger: the same book goes to the second account.
    uploads = wait_for(lambda: contact_uploads_of(stand_in, B), timeout=30, what="the second account's address book")
    assert sent_contacts(uploads[0]) == {"6591234567": "Ann Lee", "6598765432": "B\u00f6 Tan", "6581112222": "Cy"}
    run.screenshot("lobby-location-second-account")
    assert run.close() == 0
