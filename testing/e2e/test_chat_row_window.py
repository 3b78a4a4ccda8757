"""The message list keeps a window of rows in the page, in the real program
against the stand-in, in a direct chat and in a group channel: reading older
messages while new ones arrive leaves the reader's row where it is, and the
page never holds more than the window's rows; a search hit 5,000 messages up
opens the chat at the hit, and scrolling down from there reaches the newest
message."""

import time

import pytest

from conftest import PROGRAM, chat_message_value, control, wait_for
from test_channel_select import uuid_of
from test_chat_history_reach import (MAIL_OWN, ROW_Y, TOP_ROW, at_the_hit, held_by_the_service, list_placed,
                                     open_garden_general, open_lighthouse_hit, resting, snowflake)
from test_chat_list import open_chats, sign_in_by_mail
from test_first_screens import wait_screen

MAX_ROWS = 300
ROWS = "return document.querySelectorAll('#chat-messages-scroll [data-msg-id]').length;"
PAGE_TEXT = "return document.getElementById('chat-messages-scroll').textContent;"
BOTTOM_LINE = "return !!document.getElementById('chat-scroll-bottom-sentinel');"
# One step towards the newest message: the list to its bottom; answers how many rows the page holds.
TO_BOTTOM = (
    "const list = document.getElementById('chat-messages-scroll');"
    "list.scrollTop = list.scrollHeight;"
    "return list.querySelectorAll('[data-msg-id]').length;"
)


TEXT = "Window message"


def open_on_a_new_device(launch, stand_in, kind, count, env=None):
    """Signs in on an empty profile and opens a direct chat or the garden's #general, which the service
    holds `count` messages of; `env` adds to the program's environment. Returns (run, chat id, the peer
    that writes in it)."""
    made = control(stand_in, "PUT", f"/state/demo-account/{MAIL_OWN}")
    if kind == "dm":
        casey = next(d for d in made["dms"] if d["name"] == "Casey Moor")
        chat, peer = casey["chat_id"], casey["peer"]
    else:
        chat, peer = uuid_of(stand_in, "grp-garden", "general"), "tavikaccountid9001"
    held_by_the_service(stand_in, chat, [peer, peer, MAIL_OWN], int(time.time() * 1000), count, TEXT)
    run = launch(PROGRAM, env={**stand_in.env, **(env or {})})
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    if kind == "dm":
        run.session.find_element("css selector", f".chat-row[data-chat-id='{chat}']").click()
        wait_screen(run, "screen-chat")
    else:
        open_garden_general(run)
    list_placed(run, f"{TEXT} {count}")
    return run, chat, peer


def push(stand_in, chat, author, body, n):
    ms = int(time.time() * 1000)
    control(stand_in, "POST", "/realtime/push-message", {"account": MAIL_OWN, "message": {
        "channel_id": chat, "message_id": snowflake(ms, 900 + n), "author_id": author, "author_slug": "peer",
        "body": body}})


def read_up(run, rounds):
    """Scrolls to the list's top `rounds` times, each time waiting for rows to come above the row that was
    first (which stays where it was). Returns the most rows the page held."""
    most = 0
    for round_number in range(rounds):
        resting(run, TOP_ROW, None)
        anchor = run.script(TOP_ROW, 0)
        wait_for(lambda: run.script(TOP_ROW, None)["id"] != anchor["id"], timeout=30,
                 what=f"older rows in round {round_number + 1}")
        placed = resting(run, ROW_Y, anchor["id"])
        assert abs(placed - anchor["y"]) <= 2, (round_number, anchor, placed)
        most = max(most, run.script(ROWS))
    return most


def read_down_to(run, text):
    """Brings the list to its bottom until `text` is in the page and no row newer than the page's is left.
    Returns the most rows the page held on the way."""
    most = [0]

    def reached():
        most[0] = max(most[0], run.script(TO_BOTTOM))
        return not run.script(BOTTOM_LINE) and text in run.script(PAGE_TEXT)

    wait_for(reached, timeout=120, interval=0.2, what=f"the newest message ({text})")
    return most[0]


@pytest.mark.parametrize("kind", ["dm", "channel"])
def test_new_messages_arriving_while_reading_older_ones_leave_the_reader_in_place(launch, stand_in, kind):
    run, chat, peer = open_on_a_new_device(launch, stand_in, kind, 600)
    assert run.script(ROWS) == 50

    # Two screens up the page still ends at the newest row: what arrives joins it below the reader.
    read_up(run, 2)
    resting(run, TOP_ROW, None)
    reader = run.script("const r = document.querySelectorAll('#chat-messages-scroll [data-msg-id]')[8];"
                        "return r.getAttribute('data-server-msg-id');")
    before = resting(run, ROW_Y, reader)
    for n in range(3):
        push(stand_in, chat, peer, f"Arrived while reading {n}", n)
    wait_for(lambda: "Arrived while reading 2" in run.script(PAGE_TEXT), timeout=15, what="the arrivals")
    after = resting(run, ROW_Y, reader)
    assert abs(after - before) <= 2, (before, after)
    run.screenshot(f"chat-window-{kind}-arrivals-while-reading")

    # Further up the window leaves the newest rows out of the page, and never holds more than its cap.
    most = read_up(run, 5)
    assert most <= MAX_ROWS, most
    assert run.script(BOTTOM_LINE), "rows newer than the page's remain"
    assert "Window message 600" not in run.script(PAGE_TEXT)
    run.screenshot(f"chat-window-{kind}-far-up")
    push(stand_in, chat, peer, "Arrived far below", 9)

    # Back down: every row comes back, the last arrivals included.
    most = read_down_to(run, "Arrived far below")
    assert most <= MAX_ROWS, most
    assert "Arrived while reading 2" in run.script(PAGE_TEXT)
    run.screenshot(f"chat-window-{kind}-back-at-newest")
    assert run.close() == 0


def reach_newest_from_the_hit(run, server_id, newest_text, kind):
    at_the_hit(run, server_id)
    assert run.script(ROWS) <= MAX_ROWS
    assert run.script(BOTTOM_LINE), "the newest rows are out of the page"
    run.screenshot(f"chat-window-{kind}-opened-at-hit")
    most = read_down_to(run, newest_text)
    assert most <= MAX_ROWS, most
    run.screenshot(f"chat-window-{kind}-newest-after-hit")


def test_a_search_hit_5000_messages_up_in_a_direct_chat_opens_there_and_reaches_the_newest(launch, home, stand_in):
    count, target = 5_100, 100
    now = int(time.time())
    sent = [now - (count - i) * 30 for i in range(1, count + 1)]
    messages = [
        chat_message_value(i, "the lighthouse at dawn" if i == target else f"{TEXT} {i}", sent[i - 1],
                           i % 3 == 0, snowflake(sent[i - 1] * 1000, i))
        for i in range(1, count + 1)
    ]
    run = open_lighthouse_hit(launch, home, stand_in, messages, now)
    reach_newest_from_the_hit(run, snowflake(sent[target - 1] * 1000, target), f"Window message {count}", "dm")
    assert run.close() == 0


def test_a_search_hit_5000_messages_up_in_a_channel_opens_there_and_reaches_the_newest(launch, stand_in):
    count, target = 5_100, 100
    made = control(stand_in, "PUT", f"/state/demo-account/{MAIL_OWN}")
    general = uuid_of(stand_in, "grp-garden", "general")
    ids = held_by_the_service(stand_in, general, ["tavikaccountid9001", MAIL_OWN], int(time.time() * 1000), count,
                              TEXT)
    stand_in.put_state("search", {"pages": {"": {"hits": [{
        "group_id": "grp-garden", "group_name": "Garden Club", "searchability_revision": 1,
        "channel_id": general, "channel_name": "general", "message_id": ids[target - 1],
        "author_tavikaccountid": "tavikaccountid9001", "author_username": "@@casey", "author_display_name": "",
        "author_avatar_url": "", "body": f"Window message {target}", "kind": "text",
        "ts_ms": int(time.time() * 1000) - (count - target) * 60_000}], "next_cursor": None}}})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    run.session.find_element("id", "chat-list-search").send_keys("Window message")
    run.session.find_element("id", "message-search-scope-1").click()
    hits = ".message-search-hit"
    wait_for(lambda: len(run.session.find_elements("css selector", hits)) == 1, timeout=20, what="the hit")
    run.session.find_element("css selector", hits).click()
    wait_screen(run, "screen-chat")
    reach_newest_from_the_hit(run, ids[target - 1], f"Window message {count}", "channel")
    assert run.close() == 0
