"""The chat view in the real program: a long direct-message list whose peer the
user blocked, opened from the Home feed. The column fills the window, only the
message area scrolls, and the blocked-by-me bar takes the composer's place at
the bottom."""

import time

from conftest import PROGRAM, proto_record, seed_store, session_value, wait_for
from test_first_screens import wait_screen

OWN = "tavikaccountid5"
PEER_NUMBER = 8
PEER = f"tavikaccountid{PEER_NUMBER}"
CHAT = f"app-dm:{OWN}-{PEER}"
MESSAGES = 60


def chat_message(local_id, text, sent_at, outgoing, server_id):
    return proto_record({1: local_id, 2: text, 3: "09:41", 4: outgoing, 6: True, 11: sent_at, 16: server_id})


def seeded_dm(now):
    messages = [
        chat_message(i, f"Message number {i}", now - 3600 + i * 30, i % 3 == 0, 1000 + i) for i in range(1, MESSAGES + 1)
    ]
    return proto_record({1: (now + 10 * 86_400) * 1000, 2: messages})  # CachedChatMessages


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
            "tavikaccountid_session": session_value(OWN, "e2e-token"),
            f"app.chat.messages.{CHAT}": seeded_dm(now),
            "app.mls.dm_peer_account_numbers": proto_record({1: [proto_record({1: CHAT, 2: PEER_NUMBER})]}),
            "app.contacts.blocked_users.by_tavikaccountid": proto_record({1: [PEER]}),  # StringSetValue
            # The chat list's direct chats are the received records (ReceivedDmRecord: chat id, title, last seen).
            "app.chat.received_dm_channels": proto_record({1: [proto_record({1: CHAT, 2: "Eight", 7: now - 60})]}),
        },
    )
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    # The feed lists what others sent: the newest of those is number 59 (every third is the user's).
    line = f"//*[@id='chat-messages-scroll']//*[contains(text(), 'Message number {MESSAGES - 1}')]"
    wait_for(lambda: run.session.find_elements("xpath", line), what="the chat's line in the Home feed")
    run.session.find_element("xpath", line).click()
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
    before = geometry(run, bar)
    run.script("document.getElementById('chat-messages-scroll').scrollTop = 0;")
    wait_for(lambda: run.script("return document.getElementById('chat-messages-scroll').scrollTop;") == 0)
    assert geometry(run, bar) == before
    run.script("const s = document.getElementById('chat-messages-scroll'); s.scrollTop = s.scrollHeight;")
    run.screenshot("chat-view-blocked-by-me")
    assert run.close() == 0
