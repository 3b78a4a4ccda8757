"""Inbound realtime frames applied through the real channel against the
stand-in: the Ready frame the stand-in sends on connect, and a direct message
from someone outside the chat list."""

import json
import urllib.parse
import urllib.request

from conftest import FIXTURE, control, seed_store, session_value, stored_values, wait_for

PEER_DM = "app-dm:tavikaccountid7-tavikaccountid9"
STRANGER_DM = "app-dm:tavikaccountid7-tavikaccountid8"




def started(launch, stand_in, home):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid7", "e2e-token")})
    env = dict(stand_in.env)
    env["SPDLOG_LEVEL"] = "info"
    run = launch(FIXTURE, "--app", env=env)
    run.wait_text("store-ready", "ready")
    run.session.find_element("id", "open-realtime").click()
    return run


def stored(home, key, text):
    value = stored_values(home).get(key)
    return value is not None and text.encode() in value


def chat_api_requests(stand_in):
    """Every request the chat API saw, each as its decoded JSON text."""
    answer = control(stand_in, "GET", "/requests?service=chat_api")
    return [urllib.parse.unquote(json.dumps(r)) for r in answer["requests"]]


def test_ready_merges_the_dm_channels_and_fills_the_gap(launch, stand_in, home):
    control(
        stand_in,
        "PUT",
        "/realtime/ready",
        {"ready": {"dmChannels": [{
                    "channelId": PEER_DM,
                    "peerTavikaccountid": "tavikaccountid9",
                    "peerUsername": "nine",
                    "lastMessage": "missed while away",
                    "lastMessageId": str(5 << 22),
                }]}},
    )
    run = started(launch, stand_in, home)
    wait_for(lambda: "[ready] after merge: RECEIVED_DM_CHANNELS len=1" in run.log_text(), timeout=20, what="the Ready frame")
    wait_for(lambda: stored(home, "app.chat.received_dm_channels", "@nine"), timeout=20, what="the merged channel")
    # The gap fill asks for what arrived in the merged chat after its last delivered message.
    wait_for(
        lambda: any(PEER_DM in r and "after=" in r for r in chat_api_requests(stand_in)), timeout=20, what="a history request of the chat"
    )
    assert run.close() == 0


def test_a_strangers_dm_leaves_a_received_entry_and_an_inbound_record(launch, stand_in, home):
    run = started(launch, stand_in, home)
    wait_for(
        lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=20, what="a session"
    )
    message = {
        "channelId": STRANGER_DM,
        "messageId": str((1_700_000_000_000 - 1_704_067_200_000 + 10**12) << 22),
        "authorId": "tavikaccountid8",
        "authorSlug": "eight",
        "body": "hello from a stranger",
    }
    control(stand_in, "POST", "/realtime/send", {"frames": [{"message": message}]})
    wait_for(lambda: stored(home, "app.chat.inbound_dm_messages", "hello from a stranger"), timeout=20, what="the record")
    wait_for(lambda: stored(home, "app.chat.received_dm_channels", STRANGER_DM), timeout=20, what="the received entry")
    assert run.close() == 0
