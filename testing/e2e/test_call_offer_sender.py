"""Who may ring, in the real program: a call offer that names the user's
direct chat with Blake rings only when Blake sent it. The same offer from
an account that is not in the chat, and an offer for a chat the user is not
in, ring nobody (a service that relays them anyway is not trusted)."""

import time

from conftest import control, wait_for
from test_live_chat import settled_screenshot, signed_in_at_dm

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands
BLAKE = "tavikaccountid9001"
STRANGER = "tavikaccountid4242"
OFFER_SDP = "v=0\r\nm=audio 9 UDP/TLS/RTP/SAVPF 111\r\n"


def offer(stand_in, call_id, channel, sender):
    control(stand_in, "POST", "/realtime/send", {"frames": [{"callSignalFrame": {"callSignalSdpOffer": {
        "callId": call_id, "channelId": channel, "from": sender, "sdp": OFFER_SDP}}}]})


def ringing(run):
    return run.script("return !!document.getElementById('call-ring-screen');")


def at_blakes_chat(launch, stand_in):
    """Signed in, in the direct chat with Blake, no call on record: the run and the chat."""
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = next(d for d in made["dms"] if d["peer"] == BLAKE)
    return signed_in_at_dm(launch, stand_in, made, dm), dm


def test_a_strangers_offer_naming_the_users_direct_chat_does_not_ring(launch, stand_in):
    run, dm = at_blakes_chat(launch, stand_in)

    offer(stand_in, "call-stranger", dm["chat_id"], STRANGER)
    offer(stand_in, "call-elsewhere", f"app-dm:{BLAKE}-{STRANGER}", BLAKE)
    # Both went through the same session before Blake's own offer below.
    time.sleep(2)
    assert not ringing(run)
    settled_screenshot(run, "call-offer-stranger-no-ring")

    offer(stand_in, "call-blake", dm["chat_id"], BLAKE)
    wait_for(lambda: ringing(run), timeout=20, what="Blake's own offer ringing")
    assert run.script("return document.getElementById('call-ring-title').textContent;") == "Blake Rivers"
    settled_screenshot(run, "call-offer-peer-rings")
    run.session.find_element("css selector", "#call-ring-decline").click()
    wait_for(lambda: not ringing(run), what="the ring screen gone")
    assert run.close() == 0


def test_the_word_accept_under_the_green_circle_answers(launch, stand_in):
    run, dm = at_blakes_chat(launch, stand_in)

    offer(stand_in, "call-blake-word", dm["chat_id"], BLAKE)
    wait_for(lambda: ringing(run), timeout=20, what="Blake's offer ringing")
    label = run.session.find_element("css selector", "#call-ring-accept-label")
    assert label.text == "Accept"
    label.click()
    wait_for(lambda: [a for a in control(stand_in, "GET", "/state/calls")["answers"]
                      if a["call_id"] == "call-blake-word"], timeout=20, what="the answer at the service")
    wait_for(lambda: not ringing(run), what="the ring screen gone")
    settled_screenshot(run, "call-ring-accepted-by-its-word")
    assert run.close() == 0
