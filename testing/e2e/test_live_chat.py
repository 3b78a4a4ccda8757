"""The main road on the real program against the stand-in: sign in by mail,
open a direct chat (its history loads, newest at the bottom), send a
message (the service holds it once), receive the peer's answer over the
realtime channel, and find both again after a restart while the history
route hangs. A message to a chat that is not open: it shows when the chat
opens, from what the program kept, and a group channel's lifts the group's
row with its unread mark."""

import time
import urllib.parse

from conftest import PROGRAM, control, control_get, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS, open_chats, preview_of, row_ids, rows, sign_in_by_mail
from test_first_screens import click_tab, wait_screen

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands
SENT = "Lunch at noon?"
ANSWER = "Noon works, see you there"


def chat_text(run):
    return run.script("const el = document.getElementById('chat-messages-scroll'); return el ? el.textContent : '';")


def at_bottom(run):
    return run.script(
        "const el = document.getElementById('chat-messages-scroll');"
        " return !!el && el.getAttribute('data-initial-scrolled') === '1'"
        " && el.scrollHeight - el.scrollTop - el.clientHeight < 2;"
    )


def settled_screenshot(run, name):
    # Screenshots lag the DOM: two frames first.
    run.session.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        " requestAnimationFrame(() => requestAnimationFrame(() => done()));"
    )
    run.screenshot(name)


def open_dm(run, made, dm):
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{dm['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == dm["chat_id"]


def signed_in_at_dm(launch, stand_in, made, dm):
    """The program signed in with the DM open and its realtime session subscribed to it."""
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_dm(run, made, dm)
    wait_for(lambda: any(s["open"] and dm["chat_id"] in s["subscriptions"]
                         for s in control(stand_in, "GET", "/realtime")["sessions"]),
             timeout=30, what="a realtime session subscribed to the chat")
    return run


def test_a_dm_loads_sends_receives_and_survives_a_restart(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = list(reversed(made["dms"]))[0]  # the newest chat
    first_name = dm["name"].split()[0]

    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_dm(run, made, dm)
    wait_for(lambda: f"Hello from {first_name}" in chat_text(run), timeout=20, what="the seeded history")
    text = chat_text(run)
    assert text.index(f"Hi {first_name}!") < text.index(f"Hello from {first_name}"), "oldest first"
    wait_for(lambda: at_bottom(run), what="the list pinned to its newest message")
    settled_screenshot(run, "live-chat-opened")

    composer = run.session.find_element("id", "chat-composer-input")
    composer.send_keys(SENT)
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    wait_for(lambda: SENT in chat_text(run), what="the sent message shown")
    wait_for(lambda: [m for m in control_get(stand_in, "state/sent-messages")["messages"] if m["body"] == SENT],
             timeout=20, what="the service holding the message")
    sent = [m for m in control_get(stand_in, "state/sent-messages")["messages"] if m["body"] == SENT]
    assert len(sent) == 1, sent
    assert sent[0]["channel_id"] == dm["chat_id"]
    settled_screenshot(run, "live-chat-sent")

    # Typing opened the realtime channel, which asked for the chat's frames.
    wait_for(lambda: any(s["open"] and dm["chat_id"] in s["subscriptions"]
                         for s in control(stand_in, "GET", "/realtime")["sessions"]),
             timeout=20, what="a realtime session subscribed to the chat")
    ms = int(time.time() * 1000)
    pushed = control(stand_in, "POST", "/realtime/push-message", {"account": ACCOUNT, "message": {
        "channel_id": dm["chat_id"], "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | 9,
        "author_id": dm["peer"], "author_slug": "peer", "body": ANSWER}})
    assert pushed["sessions"], pushed
    wait_for(lambda: ANSWER in chat_text(run), timeout=20, what="the peer's message in the open chat")
    text = chat_text(run)
    assert text.index(SENT) < text.index(ANSWER)
    wait_for(lambda: at_bottom(run), what="pinned to the answer")
    settled_screenshot(run, "live-chat-received")
    assert run.close() == 0

    # Restart with the same data while the history route hangs: the stored list shows.
    stand_in.add_fault({"service": "chat_api", "path": "/v1/messages", "action": "hang"})
    again = launch(PROGRAM, env=stand_in.env)
    wait_screen(again, "screen-home-feed")
    open_dm(again, made, dm)
    wait_for(lambda: SENT in chat_text(again) and ANSWER in chat_text(again), timeout=20,
             what="both messages from the store")
    assert chat_text(again).count(SENT) == 1
    settled_screenshot(again, "live-chat-restarted")
    assert again.close() == 0


def history_fetches(stand_in, chat_id):
    """The history pages of the chat the program asked the stand-in for."""
    return [r for r in stand_in.requests("chat_api", "/v1/messages")
            if r["method"] == "GET" and urllib.parse.parse_qs(r.get("query", "")).get("channel_id") == [chat_id]]


def test_a_message_to_a_chat_not_open_shows_when_it_opens_without_a_refetch(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = list(reversed(made["dms"]))[0]
    first_name = dm["name"].split()[0]
    run = signed_in_at_dm(launch, stand_in, made, dm)
    wait_for(lambda: f"Hello from {first_name}" in chat_text(run), timeout=20, what="the seeded history")
    # Left before its newest page is in, the chat would rightly ask again when it opens.
    wait_for(lambda: f"[latest-page] `{dm['chat_id']}`" in run.log_text(), timeout=20, what="the latest page in")
    # Each first page of a new DM that stores rows bumps the refresh, and every refresh asks the open chat's
    # newest page again: the follow-ups after sign-in come a few a second, so they are waited out first.
    wait_for(lambda: all(f"[dm-bootstrap-history] `{d['chat_id']}`" in run.log_text() for d in made["dms"]),
             timeout=30, what="the new DMs' first pages")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")

    ms = int(time.time() * 1000)
    pushed = control(stand_in, "POST", "/realtime/push-message", {"account": ACCOUNT, "message": {
        "channel_id": dm["chat_id"], "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | 11,
        "author_id": dm["peer"], "author_slug": "peer", "body": ANSWER}})
    assert pushed["sessions"], pushed
    row = f".chat-row[data-chat-id='{dm['chat_id']}']"
    wait_for(lambda: ANSWER in run.script(f"return document.querySelector(\"{row}\").textContent;"),
             timeout=20, what="the chat's row showing the message")
    time.sleep(1)  # the refresh that follows a message has come and gone
    fetched = len(history_fetches(stand_in, dm["chat_id"]))

    run.session.find_element("css selector", row).click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: ANSWER in chat_text(run), timeout=20, what="the message in the opened chat")
    text = chat_text(run)
    assert text.count(ANSWER) == 1
    assert text.index(f"Hello from {first_name}") < text.index(ANSWER)
    wait_for(lambda: at_bottom(run), what="pinned to the message")
    settled_screenshot(run, "live-chat-opened-with-message")
    time.sleep(2)
    assert len(history_fetches(stand_in, dm["chat_id"])) == fetched, "the chat opened from what it kept"
    assert run.close() == 0


def test_a_message_pushed_to_a_group_channel_not_open_marks_the_groups_row(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    # The garden's channel list, opened once, keeps its channels on this device.
    run.session.find_element("css selector", ".chat-row[data-chat-id='grp-garden']").click()
    wait_screen(run, "screen-channel-select")
    wait_for(lambda: run.script("return document.querySelectorAll('#screen-channel-select .channel-row').length;") >= 3,
             timeout=30, what="the garden's channels")
    run.session.find_element("css selector", "#screen-channel-select .rail-back").click()
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: "grp-garden" in row_ids(run), timeout=20, what="the garden's row")
    garden = lambda: next(r for r in rows(run) if r["id"] == "grp-garden")
    assert "accent" not in garden()["time_colour"]
    wait_for(lambda: any(s["open"] and "grp-garden" in s["groups"]
                         for s in control(stand_in, "GET", "/realtime")["sessions"]),
             timeout=30, what="a realtime session on the garden")

    general = next(c["channel_uuid"] for c in control(stand_in, "GET", "/state/groups/grp-garden/channels")["channels"]
                   if c["name"] == "general")
    ms = int(time.time() * 1000)
    body = "Seed swap moved to Sunday"
    # The message alone, as the stand-in pushes it: no preview frame with it.
    pushed = control(stand_in, "POST", "/realtime/push-message", {"account": ACCOUNT, "message": {
        "channel_id": general, "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | 13,
        "author_id": "tavikaccountid9001", "author_slug": "blake", "body": body}})
    assert pushed["sessions"], pushed
    wait_for(lambda: body in (preview_of(run, "grp-garden") or ""), timeout=20,
             what="the message as the garden's preview")
    wait_for(lambda: "accent" in garden()["time_colour"], what="the garden's row marked unread")
    settled_screenshot(run, "live-chat-group-row-marked")
    assert run.close() == 0
