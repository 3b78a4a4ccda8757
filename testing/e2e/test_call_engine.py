"""A call placed from a direct chat's menu reaches the call engine: the
service starts it, the offer of a real peer connection (test sources) goes to
the peer through the realtime channel, and the peer's hang-up ends it here,
closing the line as missed and telling the service "no_answer"."""

from conftest import control, wait_for
from test_chat_header import menu_labels
from test_live_chat import chat_text, settled_screenshot, signed_in_at_dm

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands


def calls_state(stand_in):
    return control(stand_in, "GET", "/state/calls")


def relayed_offers(stand_in):
    return [r for r in calls_state(stand_in)["relayed"] if r["kind"] == "call_signal_sdp_offer"]


def test_a_video_call_from_the_chat_sends_its_offer_and_ends_on_the_peers_hang_up(launch, stand_in):
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = list(reversed(made["dms"]))[0]

    run = signed_in_at_dm(launch, stand_in, made, dm)

    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: "Video Call" in menu_labels(run), what="the chat options")
    run.session.find_element("css selector", "#chat-option-video-call").click()

    wait_for(lambda: relayed_offers(stand_in), timeout=30, what="the offer relayed to the peer")
    offer = relayed_offers(stand_in)[0]
    assert offer["from"] == ACCOUNT and offer["to"] == dm["peer"], offer
    sdp = offer["frame"]["callSignalSdpOffer"]["sdp"]
    assert "m=audio" in sdp and "m=video" in sdp, sdp
    call_id = offer["frame"]["callSignalSdpOffer"]["callId"]
    started = calls_state(stand_in)["calls"][call_id]
    assert started["kind"] == "video_1on1" and started["channel_id"] == dm["chat_id"], started
    wait_for(lambda: "Calling\u2026" in chat_text(run) or "calling\u2026" in chat_text(run),
             timeout=20, what="the pending call line")
    settled_screenshot(run, "call-placed-ringing")

    control(stand_in, "POST", "/realtime/send", {"frames": [
        {"callSignalFrame": {"callHangup": {"callId": call_id, "channelId": dm["chat_id"], "from": dm["peer"]}}}]})
    wait_for(lambda: any(e["call_id"] == call_id for e in calls_state(stand_in)["ends"]), timeout=20,
             what="the end request")
    ends = [e for e in calls_state(stand_in)["ends"] if e["call_id"] == call_id]
    assert ends == [{"account": ACCOUNT, "call_id": call_id, "reason": "no_answer", "duration_secs": None}], ends
    wait_for(lambda: "Missed video call" in chat_text(run) or "Call ended" in chat_text(run), timeout=20,
             what="the closed call line")
    settled_screenshot(run, "call-placed-ended")
    assert run.close() == 0
