"""Calls with a real peer: the stand-in's call bot plays Drew Lane. The bot
rings: the ring screen shows, Accept leads to the tile grid whose canvas
shows the bot's moving pattern (also after the focus view and back), and the
end control ends the call with "Call ended.". The user calls the bot: the
bot's decline shows "Call declined.", its hang-up "Call ended.", and the DM's
call lines read closed. A bot with a camera and no microphone that turns its
camera off sends nothing at all, yet stays in the call for a minute (its tile
covered), and its picture comes back when it turns the camera on again."""

import time


from conftest import PROGRAM, control, seed_store, session_value, stored_values, wait_for
from test_chat_header import menu_labels
from test_chat_list import jwt_for
from test_first_screens import wait_screen
from test_live_chat import chat_text, settled_screenshot, signed_in_at_dm

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands
BOT = "tavikaccountid9003"  # Drew Lane

# Frames drawn into a tile's canvas, and whether its middle holds colour. A
# canvas's first context fixes where its buffer lives: read before the page
# drew, it asks for the one the page asks for (page/call_frames.js).
FRAME_STATE = """
const id = arguments[0];
const counts = window.__tcCallFrameCounts || {};
const canvas = document.getElementById(id + '-frame');
let lit = 0;
if (canvas && canvas.width > 0 && canvas.height > 0) {
  const data = canvas.getContext('2d', {willReadFrequently: true})
    .getImageData(0, 0, canvas.width, canvas.height).data;
  for (let i = 0; i < data.length; i += 4 * 97) {
    if (data[i] + data[i + 1] + data[i + 2] > 60) lit++;
  }
}
return {count: counts[id] || 0, lit: lit, canvas: !!canvas};
"""


# Marks the page once the call surface ever reads "Reconnecting".
RECONNECTING_WATCH = """
window.__tcSawReconnecting = false;
const look = () => {
  const root = document.getElementById('call-pip-root');
  if (root && root.textContent.includes('Reconnecting')) window.__tcSawReconnecting = true;
};
new MutationObserver(look).observe(document.body, {subtree: true, childList: true, characterData: true});
look();
"""


def frame_state(run, element_id="app-remote-video"):
    return run.read(FRAME_STATE, element_id)


def wait_for_frames(run, after=0, what="the bot's frames"):
    wait_for(lambda: (lambda s: s["count"] > after and s["lit"] > 0)(frame_state(run)), timeout=45, what=what)
    return frame_state(run)["count"]


def text_of(run, element_id):
    return run.script(f"const e = document.getElementById('{element_id}'); return e ? e.textContent : null;")


def bot_dm(stand_in):
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    control(stand_in, "PUT", "/state/calls/bot", {"accounts": [BOT], "answer": "accept", "answer_after_ms": 1000})
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    return made, next(dm for dm in made["dms"] if dm["peer"] == BOT)


def peer_covered(run):
    return run.script("const v = document.getElementById('app-remote-video');"
                      " return !!v && !!v.parentElement.querySelector('.tc-call-cover');")


def place_video_call(run):
    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: "Video Call" in menu_labels(run), what="the chat options")
    run.session.find_element("css selector", "#chat-option-video-call").click()


def remote_seat(run):
    return run.script("const v = document.getElementById('app-remote-video');"
                      " const seat = v && v.closest('[id^=\"app-call-slot-\"]'); return seat ? seat.id : null;")


def test_the_bot_rings_and_the_grid_shows_its_pattern_until_the_end_control(launch, stand_in):
    made, dm = bot_dm(stand_in)
    run = signed_in_at_dm(launch, stand_in, made, dm)

    control(stand_in, "POST", "/calls/bot/ring", {"from": BOT, "to": ACCOUNT, "video": True})
    wait_for(lambda: run.script("return !!document.getElementById('call-ring-screen');"), timeout=20,
             what="the ring screen")
    assert text_of(run, "call-ring-kind") == "Incoming Video Call"
    assert text_of(run, "call-ring-title") == "Drew Lane"
    settled_screenshot(run, "call-bot-ringing")

    run.session.find_element("css selector", "#call-ring-accept").click()
    wait_for(lambda: run.script("return !!document.getElementById('call-pip-root');"), timeout=30,
             what="the in-call surface")
    count = wait_for_frames(run)
    wait_for(lambda: run.script("const v = document.getElementById('app-remote-video');"
                                " return !v.parentElement.querySelector('.tc-call-cover');"),
             timeout=20, what="the peer's tile uncovered by its video")
    settled_screenshot(run, "call-bot-grid")

    # The focus view and back: the peer's tile gets its frames again.
    seat = remote_seat(run)
    assert seat, "the peer's tile sits in a seat"
    run.session.find_element("css selector", f"#{seat}").click()
    wait_for(lambda: run.script("return !!document.getElementById('app-call-focus');"), what="the focus view")
    assert run.script("return document.getElementById('app-local-video');") is None
    count = wait_for_frames(run, count, what="frames in the focus view")
    run.session.find_element("css selector", "#app-call-focus-back").click()
    wait_for(lambda: run.script("return !!document.getElementById('app-call-seats');"), what="the seats again")
    wait_for_frames(run, count, what="frames after the focus view")
    assert frame_state(run, "app-remote-video")["canvas"]

    run.session.find_element("css selector", "#call-end").click()
    wait_for(lambda: text_of(run, "call-ended-text") == "Call ended.", timeout=20, what="the ended toast")
    settled_screenshot(run, "call-bot-ended")
    ends = control(stand_in, "GET", "/state/calls")["ends"]
    assert any(e["account"] == ACCOUNT and e["reason"] == "hangup" for e in ends), ends
    wait_for(lambda: "call ended" in chat_text(run).lower(), timeout=20, what="the closed call line")
    assert run.close() == 0


def test_the_user_calls_the_bot_which_declines_then_answers_and_hangs_up(launch, stand_in):
    made, dm = bot_dm(stand_in)
    control(stand_in, "PUT", "/state/calls/bot", {"answer": "decline"})
    run = signed_in_at_dm(launch, stand_in, made, dm)

    place_video_call(run)
    wait_for(lambda: text_of(run, "call-ended-text") == "Call declined.", timeout=30, what="the declined toast")
    settled_screenshot(run, "call-bot-declined")
    wait_for(lambda: text_of(run, "call-ended-text") is None, timeout=10, what="the toast's own end")

    control(stand_in, "PUT", "/state/calls/bot", {"answer": "accept"})
    place_video_call(run)
    wait_for(lambda: run.script("return !!document.getElementById('call-pip-root');"), timeout=20,
             what="the in-call surface")
    wait_for_frames(run)
    settled_screenshot(run, "call-bot-answered")
    ended = control(stand_in, "POST", "/calls/bot/hangup", {})["ended"]
    assert len(ended) == 1, ended
    wait_for(lambda: text_of(run, "call-ended-text") == "Call ended.", timeout=20, what="the ended toast")
    settled_screenshot(run, "call-bot-hung-up")
    wait_for(lambda: "call ended" in chat_text(run).lower(), timeout=20, what="the closed call line")
    assert "Calling\u2026" not in chat_text(run)
    assert run.close() == 0


def test_a_camera_only_peer_that_turns_its_camera_off_stays_in_the_call(launch, stand_in):
    made, dm = bot_dm(stand_in)
    control(stand_in, "PUT", "/state/calls/bot", {"microphone": False})
    run = signed_in_at_dm(launch, stand_in, made, dm)

    place_video_call(run)
    wait_for(lambda: run.script("return !!document.getElementById('call-pip-root');"), timeout=20,
             what="the in-call surface")
    count = wait_for_frames(run)
    settled_screenshot(run, "call-bot-camera-only")

    # Whatever the surface reads from here on, every change of it seen.
    run.script(RECONNECTING_WATCH)
    assert control(stand_in, "POST", "/calls/bot/camera", {"on": False})["turned"]
    turned_off = time.monotonic()
    wait_for(lambda: peer_covered(run), timeout=20, what="the peer's tile covered")
    # Nothing comes from the peer now, not even sound: a minute on it is still
    # in the call, and a camera turned off never read as a failing connection.
    while time.monotonic() - turned_off < 60:
        assert text_of(run, "call-ended-text") is None, "the call ended"
        assert run.script("return !!document.getElementById('call-pip-root');"), "the call surface went"
        assert not run.script("return window.__tcSawReconnecting;"), "\"Reconnecting…\" after the camera went off"
        time.sleep(1.0)
    assert peer_covered(run)
    settled_screenshot(run, "call-bot-camera-off-a-minute-on")

    control(stand_in, "POST", "/calls/bot/camera", {"on": True})
    wait_for_frames(run, count, what="the peer's frames after its camera came back")
    wait_for(lambda: not peer_covered(run), timeout=20, what="the peer's tile uncovered")
    settled_screenshot(run, "call-bot-camera-back")
    run.session.find_element("css selector", "#call-end").click()
    wait_for(lambda: text_of(run, "call-ended-text") == "Call ended.", timeout=20, what="the ended toast")
    assert run.close() == 0


def test_a_call_in_a_dm_the_service_listed_rings_with_the_callers_name(launch, home, stand_in):
    """A DM whose id is the service's own (no "app-dm:" pair of accounts), never opened on
    this device: the ring screen names the caller as the chat list does, not "Incoming call"."""
    made, _ = bot_dm(stand_in)
    channel = "app-dm:svc-room-7f3a"
    control(stand_in, "PUT", f"/state/dm-channels/{ACCOUNT}", {"dm_channels": [{
        "channel_id": channel, "peer_tavikaccountid": BOT, "peer_username": "drew",
        "peer_display_name": "Drew Lane", "discovery_method": "username", "last_message": "Ring me",
        "created_at": "2026-01-01T00:00:00Z"}]})
    seed_store(home, {"tavikaccountid_session": session_value(ACCOUNT, jwt_for(ACCOUNT))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]),
             timeout=30, what="the realtime session")
    wait_for(lambda: "app.chat.received_dm_channels" in stored_values(home) and
             channel.encode() in stored_values(home)["app.chat.received_dm_channels"],
             timeout=30, what="the listed DM on the device")

    control(stand_in, "POST", "/calls/bot/ring", {"from": BOT, "to": ACCOUNT, "video": True, "channel": channel})
    wait_for(lambda: run.script("return !!document.getElementById('call-ring-screen');"), timeout=20,
             what="the ring screen")
    # The caller as the chat list names the chat (its handle, as the service listed it).
    wait_for(lambda: text_of(run, "call-ring-title") == "@drew", timeout=10,
             what=f"the caller's handle, not {text_of(run, 'call-ring-title')!r}")
    settled_screenshot(run, "call-ring-service-dm")
    run.session.find_element("css selector", "#call-ring-decline").click()
    wait_for(lambda: not run.script("return !!document.getElementById('call-ring-screen');"), timeout=20,
             what="the ring screen gone")
    assert run.close() == 0
