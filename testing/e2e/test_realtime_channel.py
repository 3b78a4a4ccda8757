"""The realtime channel through the real web view against the stand-in: the
connect script's WebSocket, the native state machine, the flush, inbound
reassembly, reconnects with back-off and renewed subscriptions. The fixture's
probe installs the channel's hooks as the application will and sends first."""

import base64
import struct
import time

from conftest import FIXTURE, control, seed_store, session_value, wait_for

TOKEN = "e2e token/+"
TYPING_C = bytes.fromhex("ca02030a0163")  # Typing {channel_id: "c"}
PING = bytes.fromhex("0a00")  # Ping {}


def framed(body):
    return struct.pack("<I", len(body)) + body




def realtime(stand_in):
    return control(stand_in, "GET", "/realtime")


def inject(stand_in, *messages):
    control(stand_in, "POST", "/realtime/inject", {"messages": [base64.b64encode(m).decode() for m in messages]})


def open_sessions(stand_in):
    return [s for s in realtime(stand_in)["sessions"] if s["open"]]


def wait_open_session(stand_in, number, what, timeout=20):
    """Waits until the stand-in's session `number` (counted from 1 over the run) is open and subscribed."""

    def check():
        sessions = realtime(stand_in)["sessions"]
        if sessions and sessions[-1]["session"] >= number and sessions[-1]["open"] and any(
            f.get("arm") == "subscribe_batch" for f in sessions[-1]["frames"]
        ):
            return sessions[-1]
        return None

    return wait_for(check, timeout=timeout, what=what)


def dispatched(run):
    return run.log_text().count("wt: inbound frame arm")


def started(launch, stand_in, home):
    seed_store(home, {"tavikaccountid_session": session_value("tavikaccountid7", TOKEN)})
    env = dict(stand_in.env)
    env["SPDLOG_LEVEL"] = "info,app::ui::call_runtime=debug"
    run = launch(FIXTURE, "--app", env=env)
    run.wait_text("store-ready", "ready")
    return run


def test_the_channel_connects_subscribes_and_reassembles_inbound_frames(launch, stand_in, home):
    run = started(launch, stand_in, home)
    run.session.find_element("id", "subscribe-e2e").click()
    run.session.find_element("id", "open-realtime").click()
    session = wait_open_session(stand_in, 1, "the first session")
    assert session["access_token"] == TOKEN, "the token arrives percent-encoded and intact"
    assert session["device"] == "0" * 32
    # The start-up user-state push may queue its notice meanwhile too.
    arms = [f.get("arm") for f in session["frames"] if f.get("arm") != "user_state_changed"]
    assert arms[:2] == ["subscribe", "subscribe_batch"], "the frame queued while connecting goes first"
    assert session["subscriptions"] == ["e2e-group"]
    run.session.find_element("id", "read-realtime").click()
    run.wait_text("realtime-state", "open")

    # A frame split over three messages, then two frames and an empty one joined in one.
    split = framed(TYPING_C)
    inject(stand_in, split[:2], split[2:5], split[5:])
    inject(stand_in, framed(PING) + framed(TYPING_C) + framed(b""))
    wait_for(lambda: dispatched(run) >= 3, timeout=10, what="three dispatched frames")
    time.sleep(0.3)
    log = run.log_text()
    assert log.count("wt: inbound frame arm 41") == 2, "each typing frame once"
    assert log.count("wt: inbound frame arm 1 ") == 1
    assert "had no oneof set" in log, "the empty frame is decoded and dropped"
    assert run.close() == 0


def test_drops_reconnect_within_the_back_off_and_renew_subscriptions(launch, stand_in, home):
    run = started(launch, stand_in, home)
    run.session.find_element("id", "open-realtime").click()
    wait_open_session(stand_in, 1, "the first session")
    run.session.find_element("id", "subscribe-e2e").click()
    wait_for(lambda: open_sessions(stand_in)[-1]["subscriptions"] == ["e2e-group"], what="the subscription")

    control(stand_in, "DELETE", "/realtime")
    control(stand_in, "POST", "/realtime/drop", {})
    wait_open_session(stand_in, 2, "a reconnect after the drop")
    # The renewed subscription is a frame of its own after the batch.
    session = wait_for(
        lambda: (last := realtime(stand_in)["sessions"][-1])["subscriptions"] == ["e2e-group"] and last,
        what="the earlier session's subscription asked again",
    )
    arms = [f.get("arm") for f in session["frames"] if f.get("arm") != "user_state_changed"]
    assert arms == ["subscribe_batch", "subscribe"]
    state = realtime(stand_in)
    assert state["connects"] == 1
    assert state["since_last_connect"] is not None

    # An oversize prefix ends the session; the channel comes back.
    control(stand_in, "DELETE", "/realtime")
    started_at = time.monotonic()
    inject(stand_in, struct.pack("<I", 4194305) + b"\x00" * 8)
    wait_open_session(stand_in, 3, "a reconnect after the oversize prefix")
    assert time.monotonic() - started_at < 1.5 + 1.0, "within the first back-off window (and some slack)"

    # Refused connects: each wait grows.
    control(stand_in, "DELETE", "/realtime")
    control(stand_in, "PUT", "/realtime/refuse", {"count": 3})
    control(stand_in, "POST", "/realtime/drop", {})
    wait_open_session(stand_in, 4, "a session after three refusals", timeout=40)
    state = realtime(stand_in)
    assert state["refused"] == 3
    gaps = state["connect_gaps"]
    assert len(gaps) == 3
    # After the first retry (base 1 s), base delays 2, 4 and 8 s, each scaled by 0.5 to 1.5.
    for gap, base in zip(gaps, (2.0, 4.0, 8.0)):
        assert 0.5 * base - 0.05 <= gap <= 1.5 * base + 0.5, gaps
    assert run.close() == 0
