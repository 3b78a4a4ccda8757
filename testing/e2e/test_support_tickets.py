"""Support tickets in the real program: Settings → "Support Ticket" opens the
tickets screen; a new ticket is sent and listed; its thread takes a reply;
the switch closes the case and locks the reply field; back twice leaves."""

from conftest import PROGRAM, click_settled, seed_store, session_value, wait_for
from test_first_screens import click_tab, wait_screen
from test_friend_graph import token_of


def present(run, selector):
    return run.script("return !!document.querySelector(arguments[0]);", selector)


def text_of(run, selector):
    return run.script("const e = document.querySelector(arguments[0]); return e ? e.innerText : null;", selector)


def find(run, selector):
    return run.session.find_element("css selector", selector)


def open_tickets(launch, home, stand_in, token="e2e-token", owner="e2e-token", tickets=()):
    """The program signed in as tavikaccountid5 with `token`, holding `tickets`
    (none by default; the stand-in keeps them under `owner`, the account its
    bearer names), on the tickets screen opened from Settings; answers the
    running program."""
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid5", token)})
    stand_in.put_state(f"tickets/{owner}", {"tickets": list(tickets)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 3)
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")

    click_settled(run, find(run, '[data-app-test="settings-footer-support-ticket"]'))
    wait_for(lambda: present(run, "[data-tickets-overlay]"), what="the tickets screen")
    return run


def test_open_a_ticket_reply_and_close_the_case(launch, home, stand_in):
    run = open_tickets(launch, home, stand_in)
    wait_for(lambda: (text_of(run, "[data-tickets-note]") or "").startswith("No tickets yet"), what="the empty list")
    assert text_of(run, "[data-tickets-title]") == "Support tickets"
    run.screenshot("support-tickets-empty")

    find(run, "[data-tickets-new]").click()
    wait_for(lambda: text_of(run, "[data-tickets-title]") == "New ticket", what="the new-ticket screen")
    find(run, '[data-ticket-composer="new"] textarea').send_keys("My gift card never arrived.")
    run.screenshot("support-ticket-new")
    find(run, '[data-ticket-send="new"]').click()
    wait_for(lambda: present(run, "[data-ticket-row]"), what="the opened ticket listed")
    assert text_of(run, "[data-tickets-title]") == "Support tickets"
    row = text_of(run, "[data-ticket-row]")
    assert row.startswith("Chat Ticket #") and "Open" in row and "My gift card never arrived." in row, row
    opened = stand_in.requests("accounts", "/v1/moderation/tickets")
    assert len(opened) == 1 and opened[0]["method"] == "POST"
    run.screenshot("support-tickets-list")

    find(run, "[data-ticket-row]").click()
    wait_for(lambda: present(run, "[data-ticket-message]"), what="the thread")
    assert text_of(run, "[data-tickets-title]").startswith("Chat Ticket #")
    find(run, '[data-ticket-composer="reply"] textarea').send_keys("It was a birthday present.")
    find(run, '[data-ticket-send="reply"]').click()
    wait_for(lambda: run.script("return document.querySelectorAll('[data-ticket-message]').length;") == 2,
             what="the reply in the thread")
    assert "It was a birthday present." in text_of(run, "[data-tickets-overlay]")
    run.screenshot("support-ticket-thread")

    find(run, "[data-ticket-status] > :last-child").click()
    wait_for(lambda: (text_of(run, "[data-ticket-status]") or "").strip() == "Closed", what="the case closed")
    field = find(run, '[data-ticket-composer="reply"] textarea')
    assert field.get_attribute("placeholder") == "Ticket is closed. Reopen the ticket to continue."
    assert not field.is_enabled()
    run.screenshot("support-ticket-closed")

    find(run, "[data-tickets-back]").click()
    wait_for(lambda: "Closed" in (text_of(run, "[data-ticket-row]") or ""), what="the list shows the closed case")
    find(run, "[data-tickets-back]").click()
    wait_for(lambda: not present(run, "[data-tickets-overlay]"), what="the tickets screen closed")
    assert present(run, "[data-settings-root]")
    assert run.close() == 0


def test_a_thread_shows_the_users_name_and_local_times(launch, home, stand_in):
    # The account's name, and the time zone it set: five and a half hours east.
    token = token_of("tavikaccountid5")
    stand_in.put_state("me/tavikaccountid5", {"tavikaccountid": "tavikaccountid5", "display_name": "Sam Rivers",
                                              "username": "sam", "phone": "+15550105", "timezone_offset_minutes": 330,
                                              "timezone_set_at": 1_765_000_000})
    at = 1_765_843_200_000  # 2025-12-16 00:00 UTC: 05:30 at GMT+5:30
    run = open_tickets(launch, home, stand_in, token=token, owner="tavikaccountid5", tickets=[{
        "id": 31, "status": "open", "last_activity_ms": at + 120_000, "last_snippet": "Thanks",
        "messages": [{"id": 1, "sender": "user", "body": "My card is missing.", "created_at_ms": at},
                     {"id": 2, "sender": "moderator", "body": "Looking into it.", "created_at_ms": at + 120_000}]}])
    wait_for(lambda: present(run, "[data-ticket-row]"), what="the ticket listed")
    find(run, "[data-ticket-row]").click()
    wait_for(lambda: present(run, '[data-ticket-message="2"]'), what="the thread")
    wait_for(lambda: "Sam Rivers" in (text_of(run, '[data-ticket-message="1"]') or ""),
             what="the user's own line named")
    own = text_of(run, '[data-ticket-message="1"]')
    assert "tavikaccountid5" not in own, own
    assert "2025-12-16 05:30 GMT+5:30" in own, own
    staff = text_of(run, '[data-ticket-message="2"]')
    assert "moderator" in staff and "2025-12-16 05:32 GMT+5:30" in staff, staff
    run.screenshot("support-ticket-names-and-local-times")
    assert run.close() == 0
