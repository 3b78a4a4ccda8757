"""Drew's web process dies in the middle of a call with Avery, once on a
direct call and once on a call relayed after the direct path broke. The page
comes back with the call still "In call" on both sides and Drew's grid draws
Avery's picture again; on the relayed call Drew's realtime channel, which
lived in the page that died, opens a new session, Drew joins the relay room
again and sound and video flow both ways once more (each side decodes the
other's again), with no tile reading
"Muted" for a microphone that sends. Each side's statistics (TAVIK_CALL_STATS)
show it."""

import time

from selenium.common.exceptions import InvalidSessionIdException, WebDriverException

from conftest import control, wait_for
from test_call_bot import frame_state, place_video_call
from test_in_call_surface import text_of
from test_live_chat import settled_screenshot
from test_two_programs_call import (DREW, accept_ring, both_in_relay_room, grid_draws, hang_up,
                                    in_a_direct_call, media_rise, own_preview_runs, peer_tiles, record_figures,
                                    two_programs)
from test_web_process_crash import kill_web_process


def sessions_of(stand_in, account, chat_id):
    """The ids of the account's open realtime sessions subscribed to the chat."""
    return {s["session"] for s in control(stand_in, "GET", "/realtime")["sessions"]
            if s["open"] and s["access_token"] == account and chat_id in s["subscriptions"]}


def in_call(side):
    return (text_of(side.run, "call-timer") or "").startswith("In call ")


def bytes_received(side, kind):
    """Sound and video bytes the newest peer of `kind` has received, with its id."""
    line = (side.lines(kind) or [None])[-1]
    if line is None:
        return None
    return line["peer"], line["audio"]["bytes_received"], line["video"]["bytes_received"]


def bytes_rise(side, kind, seconds=3.0):
    """Whether one peer's received sound and video bytes both rose over `seconds`."""
    before = bytes_received(side, kind)
    time.sleep(seconds)
    after = bytes_received(side, kind)
    return bool(before and after and before[0] == after[0] and after[1] > before[1] and after[2] > before[2])


def name_strips(run):
    """The name strips of the grid's tiles as the user reads them."""
    return run.script("return [...document.querySelectorAll('#call-grid-box .tc-call-name')].map(e => e.textContent);")


def decoded_rise(side, kind, seconds=3.0):
    """Whether one peer's decoded sound buffers and video frames both rose over `seconds`."""
    def decoded():
        line = (side.lines(kind) or [None])[-1]
        return line and (line["peer"], line["audio"]["decoded"], line["video"]["decoded"])

    before = decoded()
    time.sleep(seconds)
    after = decoded()
    return bool(before and after and before[0] == after[0] and after[1] > before[1] and after[2] > before[2])


def surface_back(run):
    """Whether the call surface is drawn on the page put back. The driver ends its session again when the
    page it found was still the one going away (a loaded machine): a new session looks again."""
    try:
        return run.has_element("call-pip-root")
    except InvalidSessionIdException:
        run.new_session()
        return False
    except WebDriverException:
        # The driver answers with an empty error while the page it holds is
        # still being replaced: look again.
        return False


def crash_drews_page(drew, avery):
    """Kills Drew's web process; the page comes back and both sides still show the running call."""
    killed = time.monotonic()
    kill_web_process(drew.run)
    assert drew.run.process.poll() is None, "the program ended with its page"
    wait_for(lambda: surface_back(drew.run), timeout=30, what="Drew's call surface drawn again")
    wait_for(lambda: in_call(drew), timeout=10, what="Drew's surface in the running call")
    assert in_call(avery), "Avery's call ended with Drew's page"
    return killed


def test_a_page_crash_mid_call_leaves_the_call_running_and_drawn(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)

    # A direct call: Drew's page dies, the call goes on and Drew's grid draws again.
    in_a_direct_call(stand_in, (avery, drew), dm)
    media_rise((avery, drew), "p2p", stand_in)
    grid_draws(drew.run)
    peer_before = bytes_received(drew, "p2p")[0]
    killed = crash_drews_page(drew, avery)
    # The new page starts its counts at nothing: the frames counted now were drawn on it.
    grid_draws(drew.run)
    own_preview_runs(drew.run)
    redrawn_s = round(time.monotonic() - killed, 2)
    assert bytes_received(drew, "p2p")[0] == peer_before, "the direct call needs no new peer"
    for side in (avery, drew):
        wait_for(lambda side=side: bytes_rise(side, "p2p"), timeout=15, what=f"{side.account}'s media still flowing")
    settled_screenshot(drew.run, "call-page-crash-direct-drew")
    settled_screenshot(avery.run, "call-page-crash-direct-avery")
    hang_up(avery, drew)

    # A relayed call: Drew's realtime session ends with the page, and with it Drew's seat in the
    # room; a new session opens and Drew joins the room again.
    control(stand_in, "PUT", "/state/calls/direct-path", {"broken": True})
    place_video_call(avery.run)
    accept_ring(drew.run)
    calls = wait_for(lambda: (lambda c: c if c["fallbacks"] else None)(control(stand_in, "GET", "/state/calls")),
                     timeout=60, what="the fallback request")
    room = calls["fallbacks"][0]["room"]
    both_in_relay_room(stand_in, (avery, drew), room, timeout=30)
    media_rise((avery, drew), "sfufallback", stand_in)
    grid_draws(drew.run)
    old_sessions = sessions_of(stand_in, DREW, dm["chat_id"])
    old_peer = bytes_received(drew, "sfufallback")[0]

    killed = crash_drews_page(drew, avery)
    wait_for(lambda: sessions_of(stand_in, DREW, dm["chat_id"]) - old_sessions, timeout=30,
             what="Drew's new realtime session")
    assert not sessions_of(stand_in, DREW, dm["chat_id"]) & old_sessions, "the dead page's session still open"
    events = control(stand_in, "GET", "/state/calls/relay")["events"]
    assert any(e["room"] == room and e["account"] == DREW and e["kind"] == "leave" for e in events), events
    both_in_relay_room(stand_in, (avery, drew), room, timeout=30)  # Drew back in it
    # Drew's new relay peer receives; Avery's own peer receives Drew again.
    wait_for(lambda: (bytes_received(drew, "sfufallback") or [old_peer])[0] != old_peer, timeout=15,
             what="Drew's new relay peer")
    rejoined_s = round(time.monotonic() - killed, 2)
    # Drew's new peer counts its bytes from the start. Avery's peer gets Drew back on the stream it
    # had, which webrtcbin's statistics leave out after the pause: Avery's side is judged by the
    # sound and frames it decodes.
    wait_for(lambda: bytes_rise(drew, "sfufallback"), timeout=15, what="Drew's relayed bytes rising")
    for side in (avery, drew):
        wait_for(lambda side=side: decoded_rise(side, "sfufallback"), timeout=15,
                 what=f"{side.account} decoding the other's sound and video again")
        grid_draws(side.run)
        assert in_call(side), f"{side.account}'s call no longer running"
    assert peer_tiles(drew.run), "Drew's grid has no tile of Avery"
    # Neither microphone is muted: no tile says so after the room seated Drew again.
    for side in (avery, drew):
        wait_for(lambda side=side: not [s for s in name_strips(side.run) if "Muted" in s], timeout=10,
                 what=f"no tile muted in {side.account}'s grid")
    assert frame_state(drew.run, "app-local-video")["count"] > 0, "Drew's own preview not drawn"
    settled_screenshot(drew.run, "call-page-crash-relay-drew")
    settled_screenshot(avery.run, "call-page-crash-relay-avery")
    record_figures("page_crash", {"direct_redrawn_s": redrawn_s, "relay_rejoined_s": rejoined_s})
    hang_up(avery, drew)
    for side in (avery, drew):
        assert side.run.close() == 0
