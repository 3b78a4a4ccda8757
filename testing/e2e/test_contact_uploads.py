"""Contacts waiting on the device reach the service, and Settings shows the
app's permissions: three queued contacts go in one request at start and
leave the store; Settings -> Permissions shows the five rows, all off."""

import json

from conftest import PROGRAM, proto_record, seed_store, session_value, stored_values, wait_for
from test_first_screens import click_tab, wait_screen

QUEUE = "app.chat.contact_pending_uploads"
CONTACTS = {"6591234567": "Ann", "6598765432": "Bo", "6581112222": "Cy"}
PERMISSIONS = ["Notifications", "Location", "Camera", "Microphone", "Contacts"]


def queue_value(contacts):
    """A StringMapValue of phone -> name."""
    return proto_record({1: [proto_record({1: phone, 2: name}) for phone, name in contacts.items()]})


def test_queued_contacts_are_sent_once_and_the_permissions_card_shows_all_off(launch, home, stand_in):
    seed_store(home, {
        "tavikaccountid_session": session_value("tavikaccountid5", "e2e-token"),
        QUEUE: queue_value(CONTACTS),
    })
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    wait_for(lambda: len(stand_in.requests("chat_api", "/v1/contacts")) == 1, timeout=20, what="the upload")
    (sent,) = stand_in.requests("chat_api", "/v1/contacts")
    body = json.loads(sent["body_text"])
    assert {c["phone"]: c["name"] for c in body["contacts"]} == CONTACTS
    assert len(body["contacts"]) == 3
    wait_for(lambda: QUEUE not in stored_values(home), timeout=20, what="the queue to leave the store")

    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", "#settings-entry-permissions").click()
    labels = """
        const names = arguments[0];
        return Array.from(document.querySelectorAll('#screen-contacts div'))
            .filter(d => d.children.length === 0 && names.includes(d.textContent)).map(d => d.textContent);"""
    wait_for(lambda: run.script(labels, PERMISSIONS) == PERMISSIONS, what="the five permission rows in order")
    # Each row ends in its switch, and every switch is off.
    tracks = """
        return Array.from(document.querySelectorAll('#screen-contacts div'))
            .filter(d => d.children.length === 0 && arguments[0].includes(d.textContent))
            .map(d => getComputedStyle(d.parentElement.nextElementSibling).backgroundColor);"""
    assert run.script(tracks, PERMISSIONS) == ["rgb(78, 80, 88)"] * 5
    run.script("""
        Array.from(document.querySelectorAll('#screen-contacts div'))
            .find(d => d.children.length === 0 && d.textContent === 'Contacts')
            .parentElement.nextElementSibling.click();""")
    assert run.script(tracks, PERMISSIONS) == ["rgb(78, 80, 88)"] * 5, "a switch changes nothing"
    run.screenshot("permissions-card")
    # The contacts screen behind the Settings tab lists the saved contacts (GET); the upload stays one.
    assert [r["method"] for r in stand_in.requests("chat_api", "/v1/contacts")].count("POST") == 1
    assert run.close() == 0
