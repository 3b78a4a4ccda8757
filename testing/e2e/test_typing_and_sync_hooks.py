"""Who is typing, and the background hooks, in the real program against the
stand-in's demo account: a Typing frame for the open chat with Casey Moor
shows "Casey Moor is typing…" until it expires; a message the service refused
goes out once as soon as the page reports the network back; a direct chat
the server lists shows in the chat list with its first history page."""

import json
import time
import urllib.parse

from conftest import PROGRAM, click_settled, control, seed_store, session_value, stored_i64, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS, jwt_for, open_chats, row_ids
from test_first_screens import wait_screen

OWN = "tavikaccountid5"
TYPING = "[data-app-test='typing-indicator']"
BUTTON = "[data-app-test='composer-action-button']"


def started(launch, home, stand_in, made_extra=None):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    if made_extra:
        made_extra()
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    return run, made


def typing_line(run):
    return run.script("const l = document.querySelector(arguments[0]); return l ? l.textContent : null;", TYPING)


def accepted(stand_in):
    return control(stand_in, "GET", "/state/sent-messages")["messages"]


def test_the_typing_line_and_a_refused_message_sent_when_the_network_returns(launch, home, stand_in):
    run, made = started(launch, home, stand_in)
    open_chats(run, made)
    casey = made["dms"][1]
    click_settled(run, run.session.find_element("css selector", f".chat-row[data-chat-id='{casey['chat_id']}']"))
    wait_screen(run, "screen-chat")
    run.wait_element("chat-composer-input")

    # A Typing frame for the open chat: the line shows at once and goes
    # when nobody typed for six seconds, pruned once a second.
    assert typing_line(run) is None
    frame = {"typing": {"channelId": casey["chat_id"], "from": casey["peer"], "isTyping": True}}
    sent_at = time.monotonic()
    control(stand_in, "POST", "/realtime/send", {"frames": [frame]})
    wait_for(lambda: typing_line(run) == "Casey Moor is typing\u2026", timeout=5, interval=0.02,
             what="the typing line")
    shown_at = time.monotonic()
    run.screenshot("typing-line")
    wait_for(lambda: typing_line(run) is None, timeout=8, interval=0.05, what="the typing line to go")
    gone_at = time.monotonic()
    assert gone_at - sent_at > 5.9 and gone_at - shown_at < 7.2, (gone_at - sent_at, gone_at - shown_at)

    # The outbox loop has settled on its minute: only the page can bring the
    # refused message out now.
    wait_for(lambda: stored_i64(home, "app.chat.outbox.backoff_secs") == 60, timeout=30, what="the loop's back-off")
    # The network is gone: every send's connection drops (a 5xx would be tried again on its own
    # schedule within a second), and a message the service never answered waits in the outbox.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": "/v1/messages", "action": "close"})
    box = run.session.find_element("id", "chat-composer-input")
    box.send_keys("Sent once the network is back")
    wait_for(lambda: run.script("return document.querySelector(arguments[0]).dataset.role;", BUTTON) == "send",
             what="the send button")
    run.session.find_element("css selector", BUTTON).click()
    wait_for(lambda: [r for r in stand_in.requests("chat_api", "/v1/messages") if r["method"] == "POST"],
             what="the refused send")
    time.sleep(1.0)
    assert accepted(stand_in) == []

    control(stand_in, "DELETE", "/faults")
    back_at = time.monotonic()
    run.script("window.dispatchEvent(new Event('online'));")
    sent = wait_for(lambda: accepted(stand_in), timeout=2, interval=0.05, what="the send after 'online'")
    assert time.monotonic() - back_at < 2
    assert [m["body"] for m in sent] == ["Sent once the network is back"]
    time.sleep(1.0)
    state = control(stand_in, "GET", "/state/sent-messages")
    assert list(state["sends_by_nonce"].values()) == [1], state
    assert run.close() == 0


def test_a_direct_chat_the_server_lists_shows_with_its_first_page(launch, home, stand_in):
    peer = "tavikaccountid9044"
    chat = f"app-dm:{OWN}-{peer}"
    now_ms = int(time.time() * 1000)
    older = ((now_ms - 20 * 60_000 - SNOWFLAKE_EPOCH_MS) << 22) | 1
    newest = ((now_ms - 10 * 60_000 - SNOWFLAKE_EPOCH_MS) << 22) | 2

    def seed_chat():
        # The server lists only this chat; its history holds a line the
        # listing does not carry.
        control(stand_in, "PUT", f"/state/dm-channels/{OWN}", {"dm_channels": [{
            "channel_id": chat, "peer_tavikaccountid": peer, "peer_username": " nova ",
            "peer_display_name": "Nova Quinn", "discovery_method": "username",
            "last_message": "Newest hello", "last_message_id": newest}]})
        control(stand_in, "PUT", f"/state/history/{chat}", {"rows": [
            {"message_id": older, "author_id": peer, "body": "An older line of the first page"},
            {"message_id": newest, "author_id": peer, "body": "Newest hello"}]})

    run, made = started(launch, home, stand_in, seed_chat)
    # The first page is asked for by itself, before anyone opens the chat.
    wait_for(lambda: any(chat in urllib.parse.unquote(json.dumps(r)) for r in stand_in.requests("chat_api", "/v1/messages")),
             timeout=30, what="the chat's first page")
    made["dms"] = []
    open_chats(run, made)
    wait_for(lambda: chat in row_ids(run), timeout=30, what="the listed chat's row")
    row = run.session.find_element("css selector", f".chat-row[data-chat-id='{chat}']")
    text = run.script("return arguments[0].textContent;", row)
    assert "@nova" in text and "Newest hello" in text, text
    click_settled(run, row)
    wait_screen(run, "screen-chat")
    wait_for(lambda: run.script(
        "return Array.from(document.querySelectorAll('#chat-messages-scroll [data-server-msg-id]'))"
        ".some(r => r.textContent.includes('An older line of the first page'));"), timeout=20,
        what="the first page's older line")
    run.screenshot("listed-direct-chat")
    assert run.close() == 0
