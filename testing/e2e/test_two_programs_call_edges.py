"""Two programs in a call, at its edges (the pair of test_two_programs_call.py: Avery and Drew,
each with its own home and session bus). A hang-up and a decline carrying the call's id from an
account that is not in the call change nothing on either side. A callee already ringing or in
another call (Blake, the stand-in's call bot, rang Drew) answers Avery busy: Avery reads "… is
in another call." and a line that does not say missed, while Drew reads a toast that blocks
nothing, so the ring and then the call stay in Drew's hands. A callee whose capture finds no
device sends nothing, and the call stays up a minute on both sides. A ban of Drew mid-call ends
it on Avery's side within 3 s."""

import time

from conftest import control, wait_for
from test_call_bot import place_video_call
from test_first_screens import wait_screen
from test_in_call_surface import root_box, text_of
from test_live_chat import settled_screenshot
from test_two_programs_call import (AVERY, DREW, call_lines, hang_up, in_a_direct_call, open_chat_row, press,
                                    record_window_toasts, subscribed, two_programs, window_toast)

STRANGER = "tavikaccountid4242"
BLAKE = "tavikaccountid9001"


def live_call_id(stand_in):
    """The id of the newest 1:1 call the stand-in has not seen end."""
    calls = control(stand_in, "GET", "/state/calls")["calls"]
    live = [call_id for call_id, call in calls.items() if not call["ended"] and call["kind"].endswith("_1on1")]
    assert live, calls
    return live[-1]


def in_call(side):
    return (text_of(side.run, "call-timer") or "").startswith("In call ")


def drew_session(stand_in):
    return next(s["session"] for s in control(stand_in, "GET", "/realtime")["sessions"]
                if s["open"] and s["access_token"] == DREW)


def test_a_hang_up_from_someone_not_in_the_call_changes_nothing(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    in_a_direct_call(stand_in, (avery, drew), dm)
    call_id = live_call_id(stand_in)
    base = {"callId": call_id, "channelId": dm["chat_id"], "from": STRANGER}
    control(stand_in, "POST", "/realtime/send", {"frames": [
        {"callSignalFrame": {"callHangup": base}}, {"callSignalFrame": {"callDecline": base}}]})
    for side in (avery, drew):
        wait_for(lambda side=side: side.run.log_text().count(f"call frame for {call_id} dropped") >= 2, timeout=15,
                 what=f"{side.account} dropping the stranger's frames")
        assert in_call(side), f"{side.account}'s call goes on"
    settled_screenshot(avery.run, "two-programs-stranger-hang-up-avery")
    settled_screenshot(drew.run, "two-programs-stranger-hang-up-drew")
    hang_up(avery, drew)
    for side in (avery, drew):
        assert side.run.close() == 0


def test_a_busy_callee_is_read_as_busy_and_keeps_its_ring_and_call(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    control(stand_in, "PUT", "/state/calls/bot", {"accounts": [BLAKE], "answer": "accept", "answer_after_ms": 1000})
    for side in (avery, drew):
        open_chat_row(side.run, dm["chat_id"])
        wait_screen(side.run, "screen-chat")
        subscribed(stand_in, side.account, dm["chat_id"])

    record_window_toasts(drew.run)
    # Blake rings Drew; while it rings, Avery calls Drew.
    control(stand_in, "POST", "/calls/bot/ring", {"from": BLAKE, "to": DREW, "video": False})
    wait_for(lambda: drew.run.has_element("call-ring-screen"), timeout=30, what="Blake ringing Drew")
    place_video_call(avery.run)
    wait_for(lambda: (avery.run.text("call-ended-text") or "").endswith(" is in another call."), timeout=30,
             what="Avery told that Drew is busy")
    assert "declined" not in avery.run.text("call-ended-text")
    settled_screenshot(avery.run, "two-programs-busy-callee-avery")
    wait_for(lambda: window_toast(drew.run, "called while another call was ringing."), timeout=10,
             what="Drew told of Avery's call")
    assert not window_toast(drew.run, "in another call"), "Drew was only ringing"
    assert not drew.run.has_element("call-notice-text"), "no modal over the ring"
    settled_screenshot(drew.run, "two-programs-busy-while-ringing-drew")
    # Avery's line of the refused call says it ended, not that it was missed.
    wait_for(lambda: call_lines(avery.run)[-1:] == ["Video call ended"], timeout=20, what="Avery's closed line")

    # The ring stays in Drew's hands: Accept answers Blake.
    drew.run.session.find_element("css selector", "#call-ring-accept").click()
    wait_for(lambda: in_call(drew), timeout=40, what="Drew in the call with Blake")
    wait_for(lambda: avery.run.text("call-ended-text") is None, timeout=10, what="Avery's toast gone")

    # In the call, Avery's second try is busy too, and Drew's call goes on under the toast.
    place_video_call(avery.run)
    wait_for(lambda: (avery.run.text("call-ended-text") or "").endswith(" is in another call."), timeout=30,
             what="Avery told again that Drew is busy")
    wait_for(lambda: window_toast(drew.run, "called while you were in another call."), timeout=10,
             what="Drew told of Avery's second call")
    assert not drew.run.has_element("call-notice-text")
    assert in_call(drew)
    settled_screenshot(drew.run, "two-programs-busy-in-call-drew")
    press(drew.run, "call-end")
    wait_for(lambda: root_box(drew.run) is None, timeout=20, what="Drew's call with Blake ended by its End")
    for side in (avery, drew):
        assert side.run.close() == 0


def test_a_callee_without_capture_devices_stays_in_the_call(launch, stand_in, home, tmp_path):
    # Drew's capture takes the desktop's devices, and this desktop has none.
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path, drew_calls={"capture": "devices"})
    in_a_direct_call(stand_in, (avery, drew), dm)
    started = time.monotonic()
    # A minute in the call: neither side drops it for want of Drew's media.
    while time.monotonic() - started < 60:
        for side in (avery, drew):
            assert in_call(side), f"{side.account}'s call ended after {time.monotonic() - started:.0f} s"
        time.sleep(1)
    settled_screenshot(avery.run, "two-programs-no-devices-avery")
    settled_screenshot(drew.run, "two-programs-no-devices-drew")
    hang_up(avery, drew)
    ends = control(stand_in, "GET", "/state/calls")["ends"]
    avery_end = next(e for e in ends if e["account"] == AVERY)
    assert avery_end["reason"] == "hangup" and avery_end["duration_secs"] >= 55, ends
    for side in (avery, drew):
        assert side.run.close() == 0


def test_a_ban_mid_call_ends_it_on_the_other_side(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    in_a_direct_call(stand_in, (avery, drew), dm)
    control(stand_in, "POST", "/realtime/send", {"session": drew_session(stand_in), "frames": [
        {"accountBanned": {"message": "This account has been banned."}}]})
    banned = time.monotonic()
    wait_for(lambda: root_box(avery.run) is None, timeout=3, interval=0.1, what="Avery's call ended by Drew's ban")
    ended_after = time.monotonic() - banned
    wait_for(lambda: root_box(drew.run) is None, timeout=5, what="Drew's own call ended")
    ends = control(stand_in, "GET", "/state/calls")["ends"]
    assert any(e["account"] == DREW and e["reason"] == "hangup" for e in ends), ends
    settled_screenshot(avery.run, "two-programs-ban-ended-avery")
    settled_screenshot(drew.run, "two-programs-ban-drew")
    assert ended_after < 3
    for side in (avery, drew):
        assert side.run.close() == 0
