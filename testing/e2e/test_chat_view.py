"""The chat view in the real program: a long direct-message list whose peer the
user blocked, opened from the Home feed. The column fills the window, only the
message area scrolls, and the blocked-by-me bar takes the composer's place at
the bottom."""

import json
import time

from conftest import PROGRAM, chat_message_value, click_settled_at, control, direct_chat_seed, proto_record, seed_store, wait_for
from test_first_screens import wait_screen

OWN = "tavikaccountid5"
PEER_NUMBER = 8
PEER = f"tavikaccountid{PEER_NUMBER}"
CHAT = f"app-dm:{OWN}-{PEER}"
MESSAGES = 60


def seeded_messages(now):
    return [
        chat_message_value(i, f"Message number {i}", now - 3600 + i * 30, i % 3 == 0, 1000 + i)
        for i in range(1, MESSAGES + 1)
    ]


def geometry(run, selector):
    return run.script(
        "const e = document.querySelector(arguments[0]); if (!e) return null;"
        "const r = e.getBoundingClientRect();"
        "return {top: r.top, bottom: r.bottom, left: r.left, right: r.right,"
        " scrollHeight: e.scrollHeight, clientHeight: e.clientHeight};",
        selector,
    )


def test_a_blocked_peers_long_chat_scrolls_in_its_area_above_the_blocked_bar(launch, home, stand_in):
    now = int(time.time())
    seed_store(
        home,
        {
            **direct_chat_seed(OWN, PEER_NUMBER, "Eight", seeded_messages(now), now),
            "app.contacts.blocked_users.by_tavikaccountid": proto_record({1: [PEER]}),  # StringSetValue
        },
    )
    # The start's friendship re-pull replaces the friend sets with the server's graph.
    control(stand_in, "PUT", "/state/friend-graph", {"text": json.dumps({"blocked_rich": [{"tavikaccountid": PEER}]})})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    # The feed lists what others sent: the newest of those is number 59 (every third is the user's).
    line = f"//*[@id='chat-messages-scroll']//*[contains(text(), 'Message number {MESSAGES - 1}')]"
    wait_for(lambda: run.session.find_elements("xpath", line), what="the chat's line in the Home feed")
    # The line's jump icon opens its chat.
    click_settled_at(run, line + "/ancestor::*[@data-msg-id][1]//*[@data-jump]", by="xpath")
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == CHAT

    bar = "[data-app-test='chat-blocked-by-me-bar']"
    wait_for(lambda: geometry(run, bar), what="the blocked-by-me bar")
    assert run.script("return document.querySelector(arguments[0]).textContent;", bar) == "You have blocked this user."
    # The render window: the newest fifty, with the older-history line above them.
    rows = run.script("return document.querySelectorAll('#chat-messages-scroll [data-msg-id]').length;")
    assert rows == 50, rows
    assert run.script("return !!document.getElementById('chat-scroll-top-sentinel');")

    width, height = run.script("return [window.innerWidth, window.innerHeight];")
    assert (width, height) == (430, 920), (width, height)
    column = geometry(run, "#screen-chat")
    assert column["top"] == 0 and column["left"] == 0, column
    assert column["right"] == width and column["bottom"] == height, column
    assert column["scrollHeight"] == column["clientHeight"], "the column itself never scrolls"
    assert run.script("return document.scrollingElement.scrollHeight;") <= height

    scroll = geometry(run, "#chat-messages-scroll")
    assert scroll["scrollHeight"] > scroll["clientHeight"], "the message area holds more than it shows"
    placed = geometry(run, bar)
    assert abs(placed["bottom"] - height) <= 1, placed
    assert abs(scroll["bottom"] - placed["top"]) <= 1, (scroll, placed)

    # Scrolling moves the messages and nothing else.
    # The chat opened on the clicked line and scrolls to it smoothly: a scroll
    # made before that rests would be undone by it.
    top = "return document.getElementById('chat-messages-scroll').scrollTop;"
    seen = []

    def resting():
        seen.append(run.script(top))
        return len(seen) >= 3 and seen[-1] > 0 and seen[-1] == seen[-2] == seen[-3]

    wait_for(resting, what="the scroll to the opened message to rest")
    before = geometry(run, bar)
    run.script("document.getElementById('chat-messages-scroll').scrollTop = 0;")
    # At the top the held older rows come in above and the reader stays
    # where they were: the area rests well above the opened message, not
    # always at 0.
    moved = []

    def moved_up_and_resting():
        moved.append(run.script(top))
        return len(moved) >= 3 and moved[-1] == moved[-2] == moved[-3] and moved[-1] < seen[-1]

    wait_for(moved_up_and_resting, what="the message area scrolled up and resting")
    assert geometry(run, bar) == before
    run.script("const s = document.getElementById('chat-messages-scroll'); s.scrollTop = s.scrollHeight;")
    run.screenshot("chat-view-blocked-by-me")
    assert run.close() == 0


def test_a_home_lines_jump_opens_its_chat_on_that_message(launch, home, stand_in):
    now = int(time.time())
    seed_store(home, direct_chat_seed(OWN, PEER_NUMBER, "Eight", seeded_messages(now), now))
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    # An older line, far above the bottom its chat would open at.
    line = "//*[@id='chat-messages-scroll']//*[contains(text(), 'Message number 20')]"
    wait_for(lambda: run.session.find_elements("xpath", line), what="the older line in the Home feed")
    jump = run.session.find_element("xpath", line + "/ancestor::*[@data-msg-id][1]//*[@data-jump]")
    run.script("arguments[0].scrollIntoView({block: 'center'});", jump)
    jump.click()
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == CHAT

    # The row is tinted when it is brought into view.
    row = "#chat-messages-scroll [data-server-msg-id='1020']"
    wait_for(lambda: run.script("const r = document.querySelector(arguments[0]); return !!r && !!r.style.backgroundColor;",
                                row), what="the line's message marked")
    in_view = """
        const row = document.querySelector("#chat-messages-scroll [data-server-msg-id='1020']");
        const area = document.getElementById('chat-messages-scroll');
        if (!row || !area) return false;
        const r = row.getBoundingClientRect(), a = area.getBoundingClientRect();
        return r.top >= a.top && r.bottom <= a.bottom;
    """
    top = "return document.getElementById('chat-messages-scroll').scrollTop;"
    seen = []

    def resting():
        seen.append(run.script(top))
        return len(seen) >= 5 and seen[-1] > 0 and len(set(seen[-5:])) == 1

    wait_for(resting, interval=0.3, what="the scroll to rest")
    assert run.script(in_view), "the message in view once the scroll rests"
    run.screenshot("home-jump-to-message")
    assert run.close() == 0
