"""The device's address book against the stand-in. In the real program a
three-contact vCard file is the remembered address book (the test puts its
path in the store, as the contacts screen's Fetch would): the start
sends its contacts in one POST /v1/contacts under digit keys, a contact
appended to the file is sent alone, and the first start also stores the
lobby place. In the fixture, the probe opens the file panel, whose test
answer (TAVIK_TEST_FILE_CHOOSER) chooses the file: it is remembered and
sent."""

import json

from conftest import FIXTURE, PROGRAM, proto_record, seed_store, session_value, stored_values, wait_for
from test_first_screens import wait_screen
from test_friend_graph import token_of

A = "tavikaccountid5"
PATH_KEY = "device_address_book_path"

THREE = (
    "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nTEL;TYPE=CELL:+65 9123-4567\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:2.1\r\nN;ENCODING=QUOTED-PRINTABLE:Tan;B=C3=B6\r\nTEL;CELL:(65) 9876\r\n 5432\r\nEND:VCARD\r\n"
    "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Cy\r\nTEL;VALUE=uri:tel:+65-8111-2222\r\nEMAIL:cy@example.org\r\nEND:VCARD\r\n"
)
APPENDED = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Di\r\nTEL:+65 8000 0001\r\nEND:VCARD\r\n"


def sent_contacts(request):
    return {c["phone"]: c["name"] for c in json.loads(request["body_text"])["contacts"]}


def test_the_remembered_vcard_is_sent_at_start_and_an_appended_contact_alone(launch, home, stand_in, tmp_path):
    book = tmp_path / "contacts.vcf"
    book.write_text(THREE, encoding="utf-8")
    stand_in.put_state(f"me/{A}", {"tavikaccountid": A, "username": "ana", "display_name": "Ana", "phone": "+6581234567"})
    stand_in.put_state("ip-lobby", {"latitude": 38.7223, "longitude": -9.1393, "city": "Lisbon", "country": "Portugal"})
    seed_store(home, {
        "tavikaccountid_session": session_value(A, token_of(A)),
        PATH_KEY: proto_record({1: str(book)}),
    })
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    uploads = lambda: stand_in.requests("chat_api", "/v1/contacts")
    wait_for(lambda: len(uploads()) == 1, timeout=30, what="the address book's upload")
    assert sent_contacts(uploads()[0]) == {"6591234567": "Ann Lee", "6598765432": "B\u00f6 Tan", "6581112222": "Cy"}

    with book.open("a", encoding="utf-8") as f:
        f.write(APPENDED)
    wait_for(lambda: len(uploads()) == 2, timeout=30, what="the appended contact's upload")
    assert sent_contacts(uploads()[1]) == {"6580000001": "Di"}

    wait_for(lambda: b"Lisbon, Portugal" in stored_values(home).get("app.chat.lobby", b""), timeout=30,
             what="the lobby place stored")
    wait_for(lambda: "app.chat.contact_pending_uploads" not in stored_values(home), timeout=20,
             what="the sent contacts to leave the queue")
    run.screenshot("address-book-sync")
    assert run.close() == 0
    assert len(uploads()) == 2


def test_a_file_chosen_in_the_panel_is_remembered_and_sent(launch, home, stand_in, tmp_path):
    book = tmp_path / "contacts.vcf"
    book.write_text(THREE, encoding="utf-8")
    answer = tmp_path / "answer.json"
    answer.write_text(json.dumps({"files": [str(book)]}))
    stand_in.put_state(f"me/{A}", {"tavikaccountid": A, "username": "ana", "display_name": "Ana", "phone": "+6581234567"})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A))})
    run = launch(FIXTURE, "--app", env={**stand_in.env, "TAVIK_TEST_FILE_CHOOSER": str(answer)})
    run.wait_text("store-ready", "ready")
    uploads = lambda: stand_in.requests("chat_api", "/v1/contacts")
    assert uploads() == []
    run.session.find_element("id", "pick-address-book").click()
    wait_for(lambda: len(uploads()) == 1, timeout=30, what="the chosen address book's upload")
    assert sent_contacts(uploads()[0]) == {"6591234567": "Ann Lee", "6598765432": "B\u00f6 Tan", "6581112222": "Cy"}
    wait_for(lambda: str(book).encode() in stored_values(home).get(PATH_KEY, b""), what="the path remembered")
    assert run.close() == 0
