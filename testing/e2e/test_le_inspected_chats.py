"""An inspection in the real program, read as the inspected account saw it:
Chats -> a group lists its two channels as the account sees them, a channel
shows its messages (the account's own as sent) above the read-only input,
each row named after its real sender, never the inspector;
a direct chat opens the same read-only view; the Chats menu's "WhatsApp
Archive" lists the account's cloud archives and opens one's content. The
inspector's client writes nothing to the service on the way."""

import time

from conftest import PROGRAM, control, control_get, proto_fields, proto_record, seed_store, session_value, wait_for
from test_chat_list import jwt_for, row_ids
from test_chat_list_actions import by_css
from test_first_screens import click_tab, wait_screen
from test_le_inspection import OWN, SUSPECT

GROUP = "grp-suspect-crew"
DM = "app-dm:tavikaccountid77:tavikaccountid78"
PEER = "tavikaccountid78"
DAY = 1709596800
ROSTER_MEMBER = "tavikaccountid201"  # "M1" of the group's roster


def rows_by(authors, prefix):
    return [{"message_id": 7_000_000 + n, "author_id": author, "body": f"{prefix} {n}", "kind": "text"}
            for n, author in enumerate(authors, start=1)]


def archive_content():
    def message(number, sender, body, reply_to=None):
        return {"id": number, "timestamp": DAY + 600 * number, "time_label": "", "sender": sender, "body": body,
                "is_system": False, "media_label": None, "reply_to_id": reply_to}
    return {"id": "arc-mo", "source": "WhatsApp", "title": "Mo (WhatsApp)", "current_user": "Sam",
            "imported_at": DAY, "cloud_synced": True,
            "messages": [message(1, "Mo", "the van is ready"), message(2, "Sam", "bring it at nine", 1)]}


def seed_target(stand_in):
    now_ms = int(time.time() * 1000)
    control(stand_in, "PUT", f"/state/me/{SUSPECT}", {"username": "suspect", "display_name": "Sam Suspect"})
    control(stand_in, "PUT", f"/state/le/targets/{SUSPECT}", {
        "groups": [{"id": GROUP, "name": "Suspect Crew", "created_at": now_ms // 1000 - 3600}],
        "dm_channels": [{"channel_id": DM, "peer_tavikaccountid": PEER, "peer_username": "mo",
                         "peer_display_name": "Mo Accomplice", "last_message": "see you at nine"}],
        "archives": [{"id": "arc-mo", "source": "whatsapp", "display_name": "Mo (WhatsApp)",
                      "participant_count": 2, "message_count": 2, "byte_size": 300,
                      "created_at_ms": now_ms - 86_400_000},
                     {"id": "arc-tg", "source": "telegram", "display_name": "Telegram only",
                      "participant_count": 2, "message_count": 1, "byte_size": 100, "created_at_ms": now_ms}],
        "group_channels": {GROUP: [{"channel_uuid": "ch-plans", "group_id": GROUP, "name": "plans"},
                                   {"channel_uuid": "ch-night", "group_id": GROUP, "name": "night shift"}]},
        "messages": {"ch-plans": rows_by([PEER, SUSPECT, PEER, ROSTER_MEMBER], "plan"),
                     DM: rows_by([SUSPECT, PEER], "dm")},
        "rosters": {GROUP: [{"tavikaccountid": f"tavikaccountid{200 + n}", "display_name": f"M{n}"}
                            for n in range(150)]},
        "archive_content": {"arc-mo": archive_content()},
    })


def shown_rows(run):
    return run.script("return Array.from(document.querySelectorAll('#chat-messages-scroll [data-msg-id]'))"
                      ".map(r => r.textContent);")


def sender_names(run):
    return run.script("return Array.from(document.querySelectorAll("
                      "'#chat-messages-scroll [data-msg-id] [data-sender-name]')).map(e => e.textContent);")


def all_requests(stand_in):
    return control_get(stand_in, "requests")["requests"]


# Reads sent as a POST: the senders' names.
READS_BY_POST = {"/v1/accounts/by-tavikaccountids"}


def writes_since(stand_in, count):
    """The requests after the first `count` that are not reads."""
    requests = all_requests(stand_in)[count:]
    return [(r["service"], r["method"], r["path"]) for r in requests
            if r["method"] not in ("GET", "HEAD") and r["path"] not in READS_BY_POST]


def test_an_inspected_account_is_read_through_its_chats_and_archives(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_target(stand_in)
    seed_store(home, {
        "tavikaccountid_session": session_value(OWN, jwt_for(OWN)),
        "app.le.session_active": proto_record({1: True}),  # BoolValue
        "app.le.inspecting": proto_fields({1: SUSPECT, 2: "suspect", 3: "case-9"}),  # LeInspectionState
    })
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: len(stand_in.requests("chat_api", "/v1/le/inspect/archives")) == 1, timeout=30,
             what="the inspection's load")
    start = len(all_requests(stand_in))

    # Chats -> the group: its two channels as the account sees them.
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: {GROUP, DM} <= set(row_ids(run)), timeout=20, what="the inspected account's chats")
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GROUP}']").click()
    run.wait_element("screen-le-channel-select")
    wait_for(lambda: run.script("return Array.from(document.querySelectorAll('[data-le-channel]'))"
                                ".map(r => r.textContent);") == ["plans", "night-shift"],
             timeout=20, what="the group's two channels")
    request = stand_in.requests("chat_api", "/v1/le/inspect/account-group-channels")[-1]
    assert request["query"] == f"target={SUSPECT}&group_id={GROUP}"

    # A channel: its rows, the account's own as sent, and the read-only input.
    run.session.find_element("css selector", "[data-le-channel='ch-plans']").click()
    run.wait_element("screen-le-inspect-chat")
    wait_for(lambda: len(shown_rows(run)) == 4, timeout=20, what="the channel's messages")
    assert all(f"plan {n}" in text for n, text in enumerate(shown_rows(run), start=1))
    # Each row names its real sender: the account's own, the direct chat's
    # peer, a member of the roster; never the inspector (Avery Demo, @avery).
    wait_for(lambda: sender_names(run) == ["Mo Accomplice", "Sam Suspect", "Mo Accomplice", "M1"], timeout=20,
             what="every sender named")
    assert not [t for t in shown_rows(run) if "Avery" in t or "avery" in t], shown_rows(run)
    assert run.script("return document.querySelectorAll('[data-name-skeleton]').length;") == 0
    composer = run.session.find_element("id", "le-inspect-input")
    assert composer.get_attribute("placeholder") == "Read-only \u2014 Law Enforcement inspection mode"
    composer.click()
    composer.send_keys("typed by the inspector")
    assert run.script("return document.getElementById('le-inspect-input').value;") == ""
    wait_for(lambda: len(stand_in.requests("chat_api", "/v1/le/inspect/account-group-roster")) == 1,
             timeout=20, what="the group's roster")
    run.screenshot("le-inspected-channel")
    run.session.find_element("id", "le-inspect-back").click()
    wait_screen(run, "screen-chat-list")

    # A direct chat opens the same read-only view.
    run.session.find_element("css selector", f".chat-row[data-chat-id='{DM}']").click()
    run.wait_element("screen-le-inspect-chat")
    wait_for(lambda: [t for t in shown_rows(run) if "dm " in t] and len(shown_rows(run)) == 2, timeout=20,
             what="the direct chat's messages")
    assert sender_names(run) == ["Sam Suspect", "Mo Accomplice"]
    assert run.script("return document.querySelectorAll('[data-name-skeleton]').length;") == 0
    assert run.script("return document.getElementById('screen-le-inspect-chat').dataset.chatId;") == DM
    run.screenshot("le-inspected-direct-chat")
    run.session.find_element("id", "le-inspect-back").click()
    wait_screen(run, "screen-chat-list")

    # The Chats menu -> WhatsApp Archive: the account's WhatsApp archive only.
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-archive-whatsapp")
    run.session.find_element("id", "chat-list-archive-whatsapp").click()
    run.wait_element("screen-le-archive-list")
    assert run.script("return Array.from(document.querySelectorAll('[data-archive-row]'))"
                      ".map(r => r.dataset.archiveRow);") == ["arc-mo"]
    run.session.find_element("css selector", "[data-archive-row='arc-mo']").click()
    run.wait_element("le-archive-chat-banner")
    assert run.text("le-archive-chat-banner") == \
        "Read-only archive (law enforcement inspection) \u00b7 imported from WhatsApp"
    wait_for(lambda: "the van is ready" in run.text("le-archive-messages"), what="the archive's messages")
    assert run.script("return document.querySelectorAll('[data-archive-quote]').length;") == 0
    run.screenshot("le-inspected-archive")
    request = stand_in.requests("chat_api", "/v1/le/inspect/archive-content")[-1]
    assert request["query"] == f"target={SUSPECT}&id=arc-mo"

    assert writes_since(stand_in, start) == []
    assert run.close() == 0
