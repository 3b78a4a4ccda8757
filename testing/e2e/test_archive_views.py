"""The archive screens in the real program against the stand-in: the Chats
menu's "Telegram Archive" lists the archive kept on the device before the one
only in the cloud; the cloud one loads when opened, its search narrows the
messages, and a local archive is deleted after the confirmation without a
request."""

import json

from conftest import PROGRAM, click_settled, proto_record, seed_store, wait_for
from test_chat_list import open_chats, seeded
from test_chat_list_actions import by_css
from test_first_screens import wait_screen

LIST_KEY = "app.chat.archives.telegram"
INDEX_KEY = "app.chat.archives_cloud_index.telegram"
DAY = 1709596800  # Tuesday 5 March 2024 00:00 UTC


def stored_message(number, timestamp, sender, body, is_system=False, reply_to=None):
    fields = {1: number, 2: timestamp, 3: "", 4: sender, 5: body, 6: is_system}
    if reply_to is not None:
        fields[8] = reply_to
    return proto_record(fields)


def local_telegram_archive():
    """One chat: a reply, a system line, two days."""
    chat = proto_record({
        1: "tg-family",
        2: "Telegram",
        3: "Family",
        4: "Me",
        5: 1709650000,
        6: [stored_message(1, DAY + 36000, "Ann", "See you at the station"),
            stored_message(2, DAY + 36300, "Me", "On my way", reply_to=1),
            stored_message(3, DAY + 36360, "System", "Bob joined the group", is_system=True),
            stored_message(4, DAY + 86400 + 32400, "Bob", "Good morning")],
    })
    return proto_record({1: [chat]})


def cloud_index():
    meta = proto_record({1: "cloud-trip", 2: "telegram", 3: "Trip Planning", 4: 2, 5: 3, 7: 1709700000000})
    return proto_record({1: [meta]})


def cloud_copy():
    def message(number, sender, body):
        return {"id": number, "timestamp": DAY + 600 * number, "time_label": "", "sender": sender, "body": body,
                "is_system": False, "media_label": None, "reply_to_id": None}
    return {"id": "cloud-trip", "source": "Telegram", "title": "Trip Planning", "current_user": "Me",
            "imported_at": 1709700000,
            "messages": [message(1, "Ann", "Which hotel?"), message(2, "Me", "The one by the lake"),
                         message(3, "Ann", "Booked the hotel")],
            "cloud_synced": True}


def row_ids(run):
    return run.script("return Array.from(document.querySelectorAll('[data-archive-row]'))"
                      ".map(r => r.dataset.archiveRow);")


def message_ids(run):
    return run.script("return Array.from(document.querySelectorAll('#archive-messages [data-archive-message]'))"
                      ".map(m => m.dataset.archiveMessage);")


def test_the_archive_list_opens_a_cloud_archive_searches_it_and_deletes_a_local_one(launch, home, stand_in):
    made = seeded(stand_in, home)
    seed_store(home, {LIST_KEY: local_telegram_archive(), INDEX_KEY: cloud_index()})
    stand_in.put_state("archives/cloud-trip", cloud_copy())
    # The local archive stays on the device: its upload at start fails.
    stand_in.add_fault({"service": "chat_api", "path": "/v1/archives/upload", "status": 500})
    # The cloud copy comes late enough to see the view wait for it.
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/archives/cloud-trip",
                        "action": "delay", "delay_ms": 1500, "count": 1})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)

    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-archive-telegram")
    run.session.find_element("id", "chat-list-archive-telegram").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_ids(run) == ["tg-family", "cloud-trip"], what="the local row, then the cloud row")
    assert "Telegram Archive" in run.text("screen-archive-list")
    assert "4 messages · imported 05 Mar 2024 14:46" in run.text("screen-archive-list")
    run.screenshot("archive-views-list")

    click_settled(run, by_css(run, "[data-archive-row='cloud-trip']"))
    wait_screen(run, "screen-archive-chat")
    run.wait_text("archive-chat-status", "Loading archive from cloud…")
    wait_for(lambda: message_ids(run) == ["1", "2", "3"], timeout=20, what="the fetched messages")
    assert "Read-only archive · imported from Telegram" in run.text("screen-archive-chat")
    run.session.find_element("id", "archive-search").send_keys("HOTEL")
    wait_for(lambda: message_ids(run) == ["1", "3"], what="the search to narrow the list")
    run.screenshot("archive-views-chat")

    run.session.find_element("id", "archive-chat-back").click()
    wait_screen(run, "screen-archive-list")
    wait_for(lambda: row_ids(run) == ["tg-family", "cloud-trip"], what="both rows again")

    click_settled(run, by_css(run, "[data-archive-delete='tg-family']"))
    run.wait_element("archive-delete-confirm")
    assert "“Family” will be removed from Tavik." in run.text("archive-delete-confirm")
    assert shown_list(run)
    run.screenshot("archive-views-confirm")
    run.session.find_element("id", "archive-delete-submit").click()
    wait_for(lambda: row_ids(run) == ["cloud-trip"], what="the local row to go")
    assert not run.has_element("archive-delete-confirm")
    assert stand_in.requests("chat_api", "/v1/archives/tg-family") == []


def shown_list(run):
    """The trash icon did not open the archive."""
    return run.has_element("screen-archive-list") and not run.has_element("screen-archive-chat")
