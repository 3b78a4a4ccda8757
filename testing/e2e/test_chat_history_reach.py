"""Reaching a chat's older history in the real program. Scrolling a direct
message to the top of its list shows the older messages above the ones read,
first those the chat already holds and then the server's older pages, without
moving what the reader sees; the same on a new device, where only the
sign-in's first fetch put the chat's newest messages on the device, in a
direct chat and in a group channel; a message-search hit of an old message
opens the chat scrolled to that message and tinted."""

import time
from urllib.parse import parse_qs

from conftest import PROGRAM, chat_message_value, control, direct_chat_seed, seed_store, wait_for
from test_channel_select import uuid_of
from test_chat_list import open_chats, sign_in_by_mail
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
PEER_NUMBER = 8
PEER = f"tavikaccountid{PEER_NUMBER}"
CHAT = f"app-dm:{OWN}-{PEER}"
EPOCH_MS = 1_704_067_200_000
COUNT = 300
# The account the e-mail sign-in lands.
MAIL_OWN = "tavikaccountid1"

# The first row of the list: its server id, its top below the list's top and
# how many rows there are. `scroll_top` first moves the list, in the same
# script, so that the row is read before the scroll is reported.
TOP_ROW = (
    "const list = document.getElementById('chat-messages-scroll');"
    "if (arguments[0] !== null) list.scrollTop = arguments[0];"
    "const rows = list.querySelectorAll('[data-msg-id]');"
    "if (!rows.length) return null;"
    "const top = list.getBoundingClientRect().top;"
    "return {id: rows[0].getAttribute('data-server-msg-id'), y: rows[0].getBoundingClientRect().top - top,"
    " count: rows.length, scroll: list.scrollTop};"
)
ROW_Y = (
    "const list = document.getElementById('chat-messages-scroll');"
    "const row = list.querySelector(`[data-server-msg-id='${arguments[0]}']`);"
    "return row ? row.getBoundingClientRect().top - list.getBoundingClientRect().top : null;"
)


def snowflake(unix_ms, low=0):
    return ((unix_ms - EPOCH_MS) << 22) | low


def leave_home(run):
    """The Home feed first places its list (its scripts run two frames on), then the Chats tab."""
    wait_screen(run, "screen-home-feed")
    placed = "const l = document.getElementById('chat-messages-scroll');" \
        "return !!l && l.getAttribute('data-initial-scrolled') === '1';"
    wait_for(lambda: run.script(placed), timeout=15, what="the Home feed placed")
    click_tab(run, 1)


def open_chat_from_list(run):
    leave_home(run)
    wait_screen(run, "screen-chat-list")
    row = f".chat-row[data-chat-id='{CHAT}']"
    wait_for(lambda: run.session.find_elements("css selector", row), timeout=20, what="the chat's row")
    run.session.find_element("css selector", row).click()
    wait_screen(run, "screen-chat")


def resting(run, script, *args):
    """Waits until `script` answers the same three times in a row, and returns that."""
    seen = []

    def still():
        seen.append(run.script(script, *args))
        return len(seen) >= 3 and seen[-1] == seen[-2] == seen[-3]

    wait_for(still, timeout=10, what="the list to rest")
    return seen[-1]


def scroll_to_oldest(run, oldest_id, oldest_text, shot):
    """Scrolls the open chat's list to its top until the top sentinel is gone: each round brings fifty
    more rows above without moving the row that was first on screen. Keeps `shot` after the second round."""
    rounds = 0
    while run.script("return !!document.getElementById('chat-scroll-top-sentinel');"):
        rounds += 1
        assert rounds <= 8, "the oldest message never came"
        resting(run, TOP_ROW, None)
        anchor = run.script(TOP_ROW, 0)
        wait_for(lambda: run.script(TOP_ROW, None)["count"] > anchor["count"], timeout=20,
                 what=f"older rows in round {rounds}")
        placed = resting(run, ROW_Y, anchor["id"])
        assert abs(placed - anchor["y"]) <= 2, (rounds, anchor, placed)
        if rounds == 2:
            run.screenshot(shot)
    # Fifty more each time: the fifty held beyond the first screen, then the server's pages of fifty.
    assert rounds == 5, rounds
    shown = run.script(TOP_ROW, None)
    assert shown["count"] == COUNT and shown["id"] == str(oldest_id), shown
    assert oldest_text in run.script("return document.getElementById('chat-messages-scroll').textContent;")
    # The list at its top, the oldest message on screen (for the screenshot that follows).
    resting(run, TOP_ROW, 0)
    assert resting(run, ROW_Y, str(oldest_id)) < 100


def history_queries(stand_in, channel):
    """The history requests of `channel` the stand-in took, their queries parsed."""
    queries = [parse_qs(r.get("query", "")) for r in stand_in.requests("chat_api", "/v1/messages")]
    return [q for q in queries if q.get("channel_id") == [channel]]


def older_pages(stand_in, channel):
    """How many older pages of `channel` the program asked for, each asserted to be a page of fifty."""
    pages = [q for q in history_queries(stand_in, channel) if "before" in q]
    assert pages and all(q.get("limit") == ["50"] for q in pages), pages
    return len(pages)


def seed_long_chat(stand_in, home, count):
    """The service holds `count` messages of the direct chat, a minute apart up to now; the device holds the
    newest hundred, as the server's first page has them. Returns their ids, oldest first."""
    now_ms = int(time.time() * 1000)
    ids = [snowflake(now_ms - (count - i) * 60_000, i) for i in range(1, count + 1)]
    stand_in.put_state(f"history/{CHAT}", {"rows": [
        {"message_id": ids[i - 1], "author_id": PEER if i % 4 else OWN, "body": f"Older message {i}"}
        for i in range(1, count + 1)]})
    held = [chat_message_value(i, f"Older message {i}", (now_ms - (count - i) * 60_000) // 1000, i % 4 == 0,
                               ids[i - 1]) for i in range(max(1, count - 99), count + 1)]
    seed_store(home, direct_chat_seed(OWN, PEER_NUMBER, "Eight", held, now_ms // 1000))
    return ids


def test_scrolling_to_the_top_brings_older_messages_without_a_jump(launch, home, stand_in):
    ids = seed_long_chat(stand_in, home, COUNT)
    run = launch(PROGRAM, env=stand_in.env)
    open_chat_from_list(run)

    list_ready = "const l = document.getElementById('chat-messages-scroll');" \
        "return !!l && l.getAttribute('data-initial-scrolled') === '1' && l.querySelectorAll('[data-msg-id]').length;"
    wait_for(lambda: run.script(list_ready) == 50, timeout=20, what="the newest fifty, pinned to the bottom")
    assert run.script("return !!document.getElementById('chat-scroll-top-sentinel');")
    assert f"Older message {COUNT}" in run.script("return document.getElementById('chat-messages-scroll').textContent;")

    scroll_to_oldest(run, ids[0], "Older message 1", "chat-history-older-rows")
    assert older_pages(stand_in, CHAT) == 4
    run.screenshot("chat-history-oldest")
    assert run.close() == 0


def test_a_search_hit_opens_its_chat_scrolled_to_the_message(launch, home, stand_in):
    now = int(time.time())
    target = 40
    messages = [
        chat_message_value(i, "the lighthouse at dawn" if i == target else f"Message number {i}",
                           now - 86_400 + i * 60, i % 3 == 0, snowflake((now - 86_400 + i * 60) * 1000, i))
        for i in range(1, COUNT + 1)
    ]
    run = open_lighthouse_hit(launch, home, stand_in, messages, now)
    at_the_hit(run, snowflake((now - 86_400 + target * 60) * 1000, target))
    run.screenshot("chat-opened-at-search-hit")
    assert run.close() == 0


def open_lighthouse_hit(launch, home, stand_in, messages, now):
    """The direct chat with Eight holding `messages` on the device: the program started, and the one hit of
    "lighthouse" in the chat list's search opened."""
    seed_store(home, direct_chat_seed(OWN, PEER_NUMBER, "Eight", messages, now))
    run = launch(PROGRAM, env=stand_in.env)
    leave_home(run)
    wait_screen(run, "screen-chat-list")
    run.session.find_element("id", "chat-list-search").send_keys("lighthouse")
    hits = ".message-search-hit"
    wait_for(lambda: len(run.session.find_elements("css selector", hits)) == 1, timeout=20, what="the one hit")
    run.session.find_element("css selector", hits).click()
    wait_screen(run, "screen-chat")
    return run


def at_the_hit(run, server_id):
    """The open chat shows the message `server_id` tinted and in view once its scroll has rested, and keeps
    it in view once the list counts as placed. Answers the row's selector."""
    row = f"#chat-messages-scroll [data-server-msg-id='{server_id}']"
    wait_for(lambda: run.session.find_elements("css selector", row), timeout=30, what="the message's row")
    tint = "return document.querySelector(arguments[0]).style.backgroundColor;"
    wait_for(lambda: run.script(tint, row) == "rgba(255, 176, 46, 0.3)", what="the tint")
    in_view = (
        "const list = document.getElementById('chat-messages-scroll').getBoundingClientRect();"
        "const r = document.querySelector(arguments[0]).getBoundingClientRect();"
        "return r.top >= list.top && r.bottom <= list.bottom;"
    )
    resting(run, "return document.getElementById('chat-messages-scroll').scrollTop;")
    assert run.script(in_view, row), "the message is in view"
    # Once the scroll has rested the list counts as placed; the message stays in view.
    placed = "return document.getElementById('chat-messages-scroll').getAttribute('data-initial-scrolled');"
    wait_for(lambda: run.script(placed) == "1", what="the list placed")
    assert run.script(in_view, row)
    return row


def held_by_the_service(stand_in, channel, authors, now_ms, count=COUNT, text="Older message"):
    """`count` messages a minute apart in `channel`, the newest a minute old, only on the service, each
    `text` and its number: their ids, oldest first."""
    ids = [snowflake(now_ms - (count - i) * 60_000, i) for i in range(1, count + 1)]
    stand_in.put_state(f"history/{channel}", {"rows": [
        {"message_id": ids[i - 1], "author_id": authors[i % len(authors)], "body": f"{text} {i}"}
        for i in range(1, count + 1)]})
    return ids


def signed_in_on_a_new_device(launch, stand_in, channel):
    """The program signed in by e-mail on a profile that holds nothing, as the demo account the link lands
    (MAIL_OWN); returns once the sign-in's first fetch of `channel`, its newest hundred, was answered."""
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    wait_for(lambda: any("before" not in q and q.get("limit") == ["100"] for q in history_queries(stand_in, channel)),
             timeout=30, what="the sign-in's first page of the chat")
    return run


def list_placed(run, newest_text):
    placed = "const l = document.getElementById('chat-messages-scroll');" \
        "return !!l && l.getAttribute('data-initial-scrolled') === '1' && l.textContent.includes(arguments[0]);"
    wait_for(lambda: run.script(placed, newest_text), timeout=30, what="the newest message, pinned to the bottom")


def open_garden_general(run):
    """From the chat list: the garden's channel list, then its #general."""
    run.session.find_element("css selector", ".chat-row[data-chat-id='grp-garden']").click()
    wait_screen(run, "screen-channel-select")
    general_row = ".channel-row[data-channel='general']"
    wait_for(lambda: run.session.find_elements("css selector", general_row), timeout=30, what="#general")
    run.session.find_element("css selector", general_row).click()
    wait_screen(run, "screen-chat")


def test_a_new_device_scrolls_a_direct_chat_to_its_oldest_message(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{MAIL_OWN}")
    casey = next(d for d in made["dms"] if d["name"] == "Casey Moor")
    ids = held_by_the_service(stand_in, casey["chat_id"], [casey["peer"]] * 3 + [MAIL_OWN], int(time.time() * 1000))
    run = signed_in_on_a_new_device(launch, stand_in, casey["chat_id"])
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{casey['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    list_placed(run, f"Older message {COUNT}")

    scroll_to_oldest(run, ids[0], "Older message 1", "chat-history-new-device-older-rows")
    # The device held the sign-in's newest hundred; the other two hundred came in pages of fifty.
    assert older_pages(stand_in, casey["chat_id"]) == 4
    run.screenshot("chat-history-new-device-oldest")
    assert run.close() == 0


def test_a_new_device_scrolls_a_group_channel_to_its_oldest_message(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{MAIL_OWN}")
    general = uuid_of(stand_in, "grp-garden", "general")
    ids = held_by_the_service(stand_in, general, ["tavikaccountid9001", "tavikaccountid9002", MAIL_OWN],
                              int(time.time() * 1000))
    run = signed_in_on_a_new_device(launch, stand_in, general)
    open_chats(run, made)
    open_garden_general(run)
    list_placed(run, f"Older message {COUNT}")

    scroll_to_oldest(run, ids[0], "Older message 1", "chat-history-new-device-channel-older-rows")
    assert older_pages(stand_in, general) == 4
    run.screenshot("chat-history-new-device-channel-oldest")
    assert run.close() == 0
