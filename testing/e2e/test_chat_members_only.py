"""Only a chat's members act on it, in the real program against the stand-in.
In the user's open direct chat a stranger's delete and reaction are refused
by the service (403), and so is the peer's delete of the user's message; a
stranger's message, typing and reaction frames that reach the program anyway
change nothing on screen (the open chat, and its row in the chat list), while
the peer's typing still shows. A video call placed
in a direct chat whose service-assigned id names no peer rings on through a
stranger's hang-up and answer, and the peer the service lists with the chat
answers it."""

import json
import ssl
import time
import urllib.error
import urllib.request

from conftest import PROGRAM, click_settled, control, proto_record, seed_store, session_value, wait_for
from test_call_bot import BOT, place_video_call, text_of, wait_for_frames
from test_chat_list import jwt_for, message_frame, open_chats, row_ids
from test_first_screens import click_tab, wait_screen
from test_live_chat import chat_text, settled_screenshot
from test_typing_and_sync_hooks import OWN, typing_line

STRANGER = "tavikaccountid4242"  # a member of nothing
FOX = "\U0001f98a"
STRANGERS_WORDS = "Blake here, from a new number"


def chat_api_status(stand_in, account, method, path, data, content_type):
    """The status of one chat API request made with the account's bearer."""
    context = ssl.create_default_context(cafile=stand_in.info["ca_file"])
    request = urllib.request.Request(
        f"https://{stand_in.info['chat_api']}{path}", data=data, method=method,
        headers={"Authorization": f"Bearer {jwt_for(account)}", "Content-Type": content_type})
    try:
        with urllib.request.urlopen(request, timeout=5, context=context) as answer:
            return answer.status
    except urllib.error.HTTPError as error:
        return error.code


def delete_as(stand_in, account, chat, message_id):
    return chat_api_status(stand_in, account, "POST", f"/v1/messages/{message_id}/delete",
                           proto_record({1: chat}), "application/x-protobuf")  # DeleteMessageRequest


def react_as(stand_in, account, chat, message_id, emoji):
    body = json.dumps({"chat_id": chat, "message_snowflake": message_id, "emoji": emoji}).encode()
    return chat_api_status(stand_in, account, "POST", "/v1/me/reactions", body, "application/json")


def signed_in(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    return run, made


def open_chat_row(run, chat_id):
    click_settled(run, run.session.find_element("css selector", f".chat-row[data-chat-id='{chat_id}']"))
    wait_screen(run, "screen-chat")
    run.wait_element("chat-composer-input")


def subscribed(stand_in, chat_id):
    return any(s["open"] and chat_id in s["subscriptions"] for s in control(stand_in, "GET", "/realtime")["sessions"])


def test_strangers_and_the_peer_change_nothing_of_the_users_messages(launch, home, stand_in):
    run, made = signed_in(launch, home, stand_in)
    dm = made["dms"][0]
    first = dm["name"].split()[0]
    open_chats(run, made)
    open_chat_row(run, dm["chat_id"])
    wait_for(lambda: subscribed(stand_in, dm["chat_id"]), timeout=30, what="a session subscribed to the chat")
    own_id = wait_for(lambda: run.script(
        "const row = Array.from(document.querySelectorAll('#chat-messages-scroll [data-server-msg-id]'))"
        ".find(r => r.textContent.includes(arguments[0])); return row ? row.dataset.serverMsgId : null;",
        f"Hi {first}!"), timeout=20, what="the user's own message")
    own_id = int(own_id)
    before = chat_text(run)

    refused = {
        "a stranger's delete": delete_as(stand_in, STRANGER, dm["chat_id"], own_id),
        "a stranger's reaction": react_as(stand_in, STRANGER, dm["chat_id"], own_id, FOX),
        "the peer's delete of the user's message": delete_as(stand_in, dm["peer"], dm["chat_id"], own_id),
    }
    assert refused == {name: 403 for name in refused}, refused
    # What a service should never relay, sent anyway: the program drops it.
    control(stand_in, "POST", "/realtime/send", {"frames": [
        message_frame(dm["chat_id"], STRANGER, STRANGERS_WORDS, 7),
        {"typing": {"channelId": dm["chat_id"], "from": STRANGER, "isTyping": True}},
        {"reactionChanged": {"channelId": dm["chat_id"], "messageSnowflake": str(own_id), "emoji": FOX,
                             "tavikaccountid": STRANGER, "action": "added", "ts": str(int(time.time() * 1000))}},
    ]})
    time.sleep(2.0)
    assert typing_line(run) is None
    after = chat_text(run)
    assert FOX not in after and "This message has been deleted" not in after, after
    assert STRANGERS_WORDS not in after, after
    assert after == before
    settled_screenshot(run, "members-only-strangers-changed-nothing")

    # The peer's own typing still shows, under the peer's name.
    control(stand_in, "POST", "/realtime/send", {"frames": [
        {"typing": {"channelId": dm["chat_id"], "from": dm["peer"], "isTyping": True}}]})
    wait_for(lambda: typing_line(run) == f"{dm['name']} is typing\u2026", timeout=5, what="the peer's typing line")
    settled_screenshot(run, "members-only-peer-typing")

    # Nor does the stranger's message stand as the chat's last line in the list.
    click_settled(run, run.session.find_element("css selector", "#chat-back"))
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: dm["chat_id"] in row_ids(run), timeout=20, what="the chat's row")
    row = run.script("return document.querySelector(arguments[0]).textContent;",
                     f".chat-row[data-chat-id='{dm['chat_id']}']")
    assert STRANGERS_WORDS not in row, row
    assert run.close() == 0


def test_a_call_to_a_listed_dm_rings_on_through_a_strangers_hang_up_and_answer(launch, home, stand_in):
    chat = "dm-f3a0c411"  # a service-assigned id: it names no peer
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    control(stand_in, "PUT", "/state/calls/bot", {"accounts": [BOT], "answer": "accept", "answer_after_ms": 7000})
    control(stand_in, "PUT", f"/state/dm-channels/{OWN}", {"dm_channels": [{
        "channel_id": chat, "peer_tavikaccountid": BOT, "peer_username": "drew.desk",
        "peer_display_name": "Drew at the desk", "discovery_method": "username", "last_message": "Call me",
        "last_message_id": 0}]})
    control(stand_in, "PUT", f"/state/history/{chat}", {"rows": []})
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);",
                                f".chat-row[data-chat-id='{chat}']"), timeout=30, what="the listed chat's row")
    open_chat_row(run, chat)
    wait_for(lambda: subscribed(stand_in, chat), timeout=30, what="a session subscribed to the chat")

    place_video_call(run)
    wait_for(lambda: (text_of(run, "call-pip-root") or "").find("Ringing") >= 0, timeout=20, what="the ringing call")
    call_id = wait_for(lambda: next(iter(control(stand_in, "GET", "/state/calls")["calls"]), None), what="the call")
    started = time.monotonic()

    def stranger(kind, fields):
        control(stand_in, "POST", "/realtime/send", {"frames": [{"callSignalFrame": {kind: {
            "callId": call_id, "channelId": chat, "from": STRANGER, **fields}}}]})
        time.sleep(1.0)
        surface = text_of(run, "call-pip-root") or ""
        assert "Ringing" in surface and "Connecting" not in surface, (kind, surface)
        assert text_of(run, "call-ended-text") is None, kind

    stranger("callHangup", {})
    stranger("callSignalSdpAnswer", {"sdp": "v=0\r\n"})
    assert time.monotonic() - started < 6.5, "both came before the peer's answer"
    settled_screenshot(run, "members-only-call-rings-on")

    # The listed peer answers: its media come through.
    wait_for_frames(run, what="the listed peer's frames")
    settled_screenshot(run, "members-only-call-answered-by-the-peer")
    run.session.find_element("css selector", "#call-end").click()
    wait_for(lambda: text_of(run, "call-ended-text") == "Call ended.", timeout=20, what="the ended toast")
    assert run.close() == 0
