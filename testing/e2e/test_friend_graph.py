"""The friend graph in the real program signed in as A against the stand-in:
after the user-state pull the four friend-graph reads go out in order; B
sends A a friend request with B's own bearer, the realtime channel brings it
and A's Home shows its line; after a restart the line and the received
request are still there."""

import base64
import json
import ssl
import urllib.request

from conftest import PROGRAM, control_get, proto_record, seed_store, session_value, stored_values, wait_for
from test_first_screens import wait_screen
from test_home import feed_lines

A = "tavikaccountid5"
B = "tavikaccountid8"
INCOMING_KEY = "app.contacts.incoming_friend_requests.by_tavikaccountid"
HYDRATE_READS = ["/v1/me/friends", "/v1/me/friend-tags", "/v1/me/contact-sources", "/v1/me/home-events?limit=50"]


def token_of(account):
    """A JWT-shaped token whose claim names the account, so the stand-in keys
    the bearer's requests and realtime sessions by the account id."""
    claim = base64.urlsafe_b64encode(json.dumps({"tavikaccountid": account}).encode()).decode().rstrip("=")
    return f"e2e.{claim}.sig"


def chat_api_reads(stand_in):
    """The chat API's requests under /v1/me/, in order, as path and query."""
    out = []
    for request in control_get(stand_in, "requests?service=chat_api")["requests"]:
        if request["path"].startswith("/v1/me/"):
            query = request.get("query") or ""
            out.append(request["path"] + ("?" + query if query else ""))
    return out


def hydrate_seen(stand_in):
    """Whether the four hydrate reads went out one after the other."""
    reads = [r for r in chat_api_reads(stand_in) if r in HYDRATE_READS]
    return any(reads[i : i + 4] == HYDRATE_READS for i in range(len(reads)))


def send_friend_request_as(stand_in, sender_token, recipient):
    """POST /v1/friend-requests on the chat API with the sender's bearer."""
    context = ssl.create_default_context(cafile=stand_in.info["ca_file"])
    request = urllib.request.Request(
        f"https://{stand_in.info['chat_api']}/v1/friend-requests",
        data=proto_record({1: recipient, 3: "username"}),  # SendFriendRequest
        headers={"Authorization": f"Bearer {sender_token}", "Content-Type": "application/x-protobuf"},
        method="POST",
    )
    with urllib.request.urlopen(request, timeout=5, context=context) as answer:
        assert answer.status == 200


def a_session_open(stand_in):
    sessions = control_get(stand_in, "realtime")["sessions"]
    return any(s["open"] and s["access_token"] == token_of(A) for s in sessions)


def request_lines(run):
    return [line for line in feed_lines(run) if "bea has sent you a friend request" in line]


def test_a_friend_request_from_b_reaches_as_home_and_survives_a_restart(launch, home, stand_in):
    stand_in.put_state(f"me/{B}", {"tavikaccountid": B, "username": "bea", "display_name": "Bea"})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    # The user-state pull is followed by the four reads, in order.
    wait_for(lambda: hydrate_seen(stand_in), timeout=20, what="the friend-graph hydrate")

    wait_for(lambda: a_session_open(stand_in), timeout=20, what="A's realtime session")
    send_friend_request_as(stand_in, token_of(B), A)

    wait_for(lambda: request_lines(run), timeout=15, what="the request's Home line")
    wait_for(lambda: B.encode() in stored_values(home).get(INCOMING_KEY, b""), what="B among the received requests")
    run.screenshot("friend-graph-request-home-line")
    assert run.close() == 0

    # A restart reads both back, and the hydrate that follows keeps them.
    home_event_reads = lambda: chat_api_reads(stand_in).count("/v1/me/home-events?limit=50")
    before = home_event_reads()
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: request_lines(run), timeout=15, what="the Home line after the restart")
    assert len(request_lines(run)) == 1
    wait_for(lambda: home_event_reads() > before, timeout=20, what="the hydrate after the restart")
    assert B.encode() in stored_values(home).get(INCOMING_KEY, b"")
    run.screenshot("friend-graph-after-restart")
    assert run.close() == 0
