"""A call the peer starts and ends through the stand-in leaves its line in
the open direct chat: first pending, then closed as the service's CallEnded
says."""

import json
import ssl
import urllib.request

from conftest import control, wait_for
from test_live_chat import chat_text, settled_screenshot, signed_in_at_dm

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands


def call_request(stand_in, token, path, body):
    """A call request as the peer's client sends it (its bearer is its account id)."""
    request = urllib.request.Request(
        f"https://{stand_in.info['chat_api']}{path}",
        data=json.dumps(body).encode("utf-8"),
        headers={"Content-Type": "application/json", "Authorization": f"Bearer {token}"},
        method="POST",
    )
    tls = ssl.create_default_context(cafile=stand_in.info["ca_file"])
    with urllib.request.urlopen(request, timeout=5, context=tls) as answer:
        return json.load(answer)


def test_the_peers_call_shows_its_pending_line_then_the_closed_one(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = list(reversed(made["dms"]))[0]

    run = signed_in_at_dm(launch, stand_in, made, dm)

    started = call_request(stand_in, dm["peer"], "/v1/calls/start", {"channel_id": dm["chat_id"], "kind": "video_1on1"})
    assert started["mode"] == "p2p", started
    wait_for(lambda: "calling\u2026" in chat_text(run) or "Incoming video call\u2026" in chat_text(run),
             timeout=20, what="the pending call line")
    settled_screenshot(run, "call-line-pending")

    call_request(stand_in, dm["peer"], "/v1/calls/end", {"call_id": started["call_id"], "reason": "no_answer"})
    wait_for(lambda: "Missed video call" in chat_text(run), timeout=20, what="the closed call line")
    text = chat_text(run)
    assert "calling\u2026" not in text and "Incoming video call\u2026" not in text, text
    settled_screenshot(run, "call-line-missed")
    assert run.close() == 0
