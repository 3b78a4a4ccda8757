"""Two copies of the program call each other on this machine, each with its own
data folder and its own session bus, signed in as Avery and Drew, who share a
DM. Avery calls Drew with video and Drew accepts on the ring screen: both
reach the call, both engines' statistics (TAVIK_CALL_STATS) show sound and
video received and decoded, both grids draw frames, and Avery's hang-up closes
the call line on both sides. With the direct path broken, a second call falls
back to the relay on both sides as soon as the direct connection fails, and its
media flow through the relay. In a
group channel Avery starts a voice call and Drew joins behind the PIN prompt
"Join this call?"; both count "2 of 16", and Drew's unmute clears the muted
badge on Drew's tile in Avery's grid. A call starts as its buttons show (a mute
in call 1 is gone in call 2; the peer sees the mute badge, each tile names the
other's handle, the chat line reads "Call in progress…"), a call given up before
the answer is "Missed video call." for Drew, the camera turns off and on again
(the peer's tile covered, then drawing), a second caller is answered busy, a
killed peer reads "Reconnecting…" and then ends the call, and a sign-out
mid-call ends it on the other side.

The set-up times and the statistics' jitter and tick latency of each call, and
the direct call's cost (each program's CPU, its web process's, and the frames
each tile draws a second), go to the artifacts' two-programs-call.json."""

import json
import os
import re
import time
from datetime import datetime, timezone
from pathlib import Path

from selenium.common.exceptions import StaleElementReferenceException

from conftest import (ARTIFACTS, PROGRAM, click_settled, click_xpath, control, seed_store, session_value, wait_for,
                      web_processes)
from test_call_bot import frame_state, place_video_call
from test_first_screens import click_tab, wait_screen
from test_group_panel import open_channel
from test_in_call_surface import by_test, drag_mini_window, root_box, text_of
from test_live_chat import chat_text, settled_screenshot
from test_pin_gate import press_digits

AVERY = "tavikaccountid1"
DREW = "tavikaccountid9003"
GARDEN = "grp-garden"
PIN = "123456"
# "Video call · 00:12", or "Video call ended · 00:12" when the service's end came first.
CLOSED_LINE = re.compile(r"(?:Video call|Call)(?: ended)? \u00b7 \d\d:\d\d")
MEASURED_S = 10


def record_figures(name, figures):
    """Adds one call's figures to the artifacts' record of this run."""
    path = ARTIFACTS / "two-programs-call.json"
    kept = json.loads(path.read_text()) if path.exists() else {}
    kept[name] = figures
    path.write_text(json.dumps(kept, indent=2))


class Side:
    """One program of the pair: its run, its account and its statistics file."""

    def __init__(self, run, account, stats):
        self.run = run
        self.account = account
        self.stats = stats

    def lines(self, kind):
        """The statistics lines of peers of `kind`, oldest first (a line being written is skipped)."""
        if not self.stats.exists():
            return []
        found = []
        for text in self.stats.read_text(errors="replace").splitlines():
            try:
                line = json.loads(text)
            except ValueError:
                continue
            if line.get("kind") == kind:
                found.append(line)
        return found

    def newest(self, kind):
        """The newest line of the newest peer of `kind` that has decoded sound and video, or None."""
        lines = self.lines(kind)
        if not lines:
            return None
        peer = lines[-1]["peer"]
        last = [line for line in lines if line["peer"] == peer][-1]
        return last if last["audio"]["decoded"] > 0 and last["video"]["decoded"] > 0 else None


def both_in_call(sides, started):
    """Waits until both programs show the running call; the seconds from `started` to each."""
    reached = {}

    def check():
        for side in sides:
            if side.account not in reached and (text_of(side.run, "call-timer") or "").startswith("In call "):
                reached[side.account] = round(time.monotonic() - started, 2)
        return len(reached) == len(sides)

    wait_for(check, timeout=60, interval=0.1, what="both programs in the call")
    return reached


def what_the_call_saw(stand_in, sides):
    """For a failure's message: the relay's rooms and events, the realtime sessions, each program's
    peers, and the lines of its log about its page or its realtime session ending."""
    relay = control(stand_in, "GET", "/state/calls/relay")
    sessions = [{key: s[key] for key in ("session", "access_token", "open")}
                for s in control(stand_in, "GET", "/realtime")["sessions"]]
    peers = {side.account: sorted({(line["peer"], line["kind"]) for kind in ("p2p", "sfufallback")
                                   for line in side.lines(kind)}) for side in sides}
    ended = {side.account: [line[:200] for line in side.run.log_text().splitlines()
                            if "[twt]" in line or "web process of the page ended" in line] for side in sides}
    return json.dumps({"rooms": relay["rooms"], "relay_events": relay["events"][-30:], "sessions": sessions,
                       "peers": peers, "ended": ended}, indent=1)


def both_in_relay_room(stand_in, sides, room, timeout):
    """Waits until the relay's room holds both sides; a failure says what the call saw."""
    accounts = sorted(side.account for side in sides)
    try:
        wait_for(lambda: control(stand_in, "GET", "/state/calls/relay")["rooms"].get(room) == accounts,
                 timeout=timeout, what=f"both sides in the relay room {room}")
    except AssertionError as error:
        raise AssertionError(f"{error}\n{what_the_call_saw(stand_in, sides)}") from None


def media_rise(sides, kind, stand_in=None):
    """Both engines receive and decode sound and video that rise over the measured seconds;
    the jitter and tick latency of each side over that time."""
    def story():
        return what_the_call_saw(stand_in, sides) if stand_in is not None else ""

    rejoined = []
    for attempt in range(2):
        try:
            first = {s.account: wait_for(lambda s=s: s.newest(kind), timeout=40, what=f"{s.account}'s {kind} media")
                     for s in sides}
        except AssertionError as error:
            raise AssertionError(f"{error}\n{story()}") from None
        time.sleep(MEASURED_S)
        moved = [side for side in sides if (side.newest(kind) or {}).get("peer") != first[side.account]["peer"]]
        if not moved:
            break
        # A relay peer replaced between the two readings: the relay forgets a member whose realtime
        # session ends, and the program joins again with a new peer once the session is back. That
        # is a dropped connection handled, not media lost for good: measured again on the new peer,
        # once, and named in the figures. Any other new peer fails.
        handled = kind == "sfufallback" and all(
            "[twt] the realtime session ended" in side.run.log_text() for side in moved)
        assert attempt == 0 and handled, (first, {s.account: s.newest(kind) for s in sides}, story())
        rejoined = [side.account for side in moved]
    figures = {"rejoined_after_realtime_drop": rejoined} if rejoined else {}
    for side in sides:
        before = first[side.account]
        after = side.newest(kind)
        window = [line for line in side.lines(kind)
                  if line["peer"] == before["peer"] and before["at_ms"] <= line["at_ms"] <= after["at_ms"]]
        for media in ("audio", "video"):
            assert after[media]["decoded"] > before[media]["decoded"], (side.account, media, before, after)
        # webrtcbin's statistics can leave a stream out of one reading: RTP received is judged on
        # the most any line of the window saw.
        def packets(line):
            return line["audio"]["packets_received"] + line["video"]["packets_received"]

        assert max(packets(line) for line in window) > packets(before), (side.account, before, window[-3:])
        figures[side.account] = {
            "audio_packets_per_s": (after["audio"]["packets_received"] - before["audio"]["packets_received"])
            / max(1, (after["at_ms"] - before["at_ms"]) / 1000),
            "video_frames_per_s": (after["video"]["decoded"] - before["video"]["decoded"])
            / max(1, (after["at_ms"] - before["at_ms"]) / 1000),
            "audio_jitter_ms": after["audio"]["jitter_ms"],
            "video_jitter_ms": after["video"]["jitter_ms"],
            "tick_latency_ms_max": max(line["tick_latency_ms"] for line in window),
        }
    return figures


def cpu_ticks(pid):
    """User and system clock ticks a process has used; 0 once it is gone."""
    try:
        fields = (Path("/proc") / str(pid) / "stat").read_text().rsplit(")", 1)[1].split()
    except OSError:
        return 0
    return int(fields[11]) + int(fields[12])


def call_cost(sides, seconds=5.0):
    """What a running call costs each program over `seconds`: the percent of a core its own
    process and its web process took, and the frames each tile drew per second. Recorded
    beside the figures (bench_call_media compares the engine's share with a bare pair)."""
    def drawn(run):
        return run.script("return Object.assign({}, window.__tcCallFrameCounts || {});") or {}

    pids = {side.account: (side.run.process.pid, web_processes(side.run.process.pid)) for side in sides}
    before = {side.account: (drawn(side.run), {pid: cpu_ticks(pid) for pid in [pids[side.account][0],
                                                                             *pids[side.account][1]]})
              for side in sides}
    started = time.monotonic()
    time.sleep(seconds)
    took = time.monotonic() - started
    hz = os.sysconf("SC_CLK_TCK")
    figures = {}
    for side in sides:
        frames, ticks = before[side.account]
        native, web = pids[side.account]
        now = drawn(side.run)
        figures[side.account] = {
            "native_cpu_pct": round(100 * (cpu_ticks(native) - ticks[native]) / hz / took),
            "web_cpu_pct": round(100 * sum(cpu_ticks(pid) - ticks[pid] for pid in web) / hz / took),
            "drawn_fps": {tile: round((count - frames.get(tile, 0)) / took, 1) for tile, count in now.items()},
        }
    return figures


def relay_media_after_failure_ms(side):
    """Milliseconds from the program's last "connection_state = failed" to the first statistics line
    of its relay peer that received sound; None when either is missing."""
    failed = [line for line in side.run.log_text().splitlines() if "connection_state = failed" in line]
    received = [line for line in side.lines("sfufallback") if line["audio"]["packets_received"] > 0]
    if not failed:
        return None
    if not received:
        return 10 ** 9  # no sound on the relay at all
    stamp = failed[-1].split()[0].rstrip("Z")
    failed_ms = datetime.fromisoformat(stamp).replace(tzinfo=timezone.utc).timestamp() * 1000
    return round(received[0]["at_ms"] - failed_ms)


def peer_tiles(run):
    """The ids of the grid's video elements other than the own camera's."""
    return run.script("return [...document.querySelectorAll('#call-grid-box video')]"
                      ".map(v => v.id).filter(id => id !== 'app-local-video');")


def grid_draws(run):
    """The peer's tile draws frames with colour in them: the direct peer's, or the relay's."""
    def drawn():
        return any((lambda s: s["count"] > 0 and s["lit"] > 0)(frame_state(run, tile)) for tile in peer_tiles(run))

    wait_for(drawn, timeout=30, what="the peer's frames in the grid")


def own_preview_runs(run):
    """The own camera's tile keeps drawing frames."""
    before = frame_state(run, "app-local-video")["count"]
    wait_for(lambda: (lambda s: s["count"] > before + 5 and s["lit"] > 0)(frame_state(run, "app-local-video")),
             timeout=10, what="the own camera's frames")


def accept_ring(run):
    wait_for(lambda: run.has_element("call-ring-screen"), timeout=30, what="the ring screen")
    run.session.find_element("css selector", "#call-ring-accept").click()


def press(run, name):
    """Clicks the element of a data-app-test name, found again if a render replaced it on the way."""
    def clicked():
        try:
            by_test(run, name)[0].click()
            return True
        except (IndexError, StaleElementReferenceException):
            return False

    wait_for(clicked, what=f"a click on {name}")


def hang_up(ender, other):
    """`ender` ends the call from the whole surface; both surfaces go."""
    press(ender.run, "call-end")
    for side in (ender, other):
        wait_for(lambda side=side: root_box(side.run) is None, timeout=20, what=f"{side.account}'s surface gone")


def open_chat_row(run, chat_id):
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);",
                                f".chat-row[data-chat-id='{chat_id}']"), timeout=30, what=f"the row of {chat_id}")
    click_settled(run, run.session.find_element("css selector", f".chat-row[data-chat-id='{chat_id}']"))


def subscribed(stand_in, account, chat_id):
    wait_for(lambda: any(s["open"] and s["access_token"] == account and chat_id in s["subscriptions"]
                         for s in control(stand_in, "GET", "/realtime")["sessions"]),
             timeout=30, what=f"{account}'s realtime session on {chat_id}")


def two_programs(launch, stand_in, home, tmp_path, drew_calls=None, configs=None):
    """Avery (the suite's home) and Drew (a home and bus of their own), each signed in with stored
    sessions; the seeded demo account's DM between them is listed on both sides. `drew_calls`
    replaces keys of the "calls" section of Drew's configuration; `configs` maps an account to the
    keys of its configuration's sections to replace ({"services": {"chat_api_host": ...}})."""
    configs = {account: dict(sections) for account, sections in (configs or {}).items()}
    if drew_calls:
        configs.setdefault(DREW, {})["calls"] = drew_calls
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    made = control(stand_in, "PUT", f"/state/demo-account/{AVERY}")
    dm = next(d for d in made["dms"] if d["peer"] == DREW)
    control(stand_in, "PUT", f"/state/dm-channels/{DREW}", {"dm_channels": [{
        "channel_id": dm["chat_id"], "peer_tavikaccountid": AVERY, "peer_username": "avery",
        "peer_display_name": "Avery Demo", "discovery_method": "username", "last_message": "Hello from Drew",
        "created_at": "2026-01-01T00:00:00Z"}]})
    control(stand_in, "PUT", f"/state/my-groups/{DREW}", {"groups": [GARDEN]})
    control(stand_in, "PUT", f"/state/member-roles/{GARDEN}/{DREW}", {"roles": ["Agreed"]})
    # Drew's own record, complete enough to skip onboarding.
    stand_in.put_state(f"me/{DREW}", {"tavikaccountid": DREW, "display_name": "Drew Lane", "username": "drew",
                                      "phone": "+15550103"})
    drew_home = tmp_path / "drew"
    drew_home.mkdir()
    sides = []
    for account, folder in ((AVERY, home), (DREW, drew_home)):
        seed_store(folder, {"tavikaccountid_session": session_value(account, account)})
        stats = tmp_path / f"call-stats-{account}.jsonl"  # kept with the test's folder
        env = {**stand_in.env, "TAVIK_CALL_STATS": str(stats)}
        if account in configs:
            config = json.loads(Path(stand_in.info["config_file"]).read_text(encoding="utf-8"))
            for section, keys in configs[account].items():
                config.setdefault(section, {}).update(keys)
            config_file = folder / f"config-{account}.json"
            config_file.write_text(json.dumps(config), encoding="utf-8")
            env["TAVIK_CONFIG"] = str(config_file)
        run = launch(PROGRAM, env=env) if folder is home else launch(PROGRAM, env=env, home=folder, own_bus=True)
        wait_screen(run, "screen-home-feed")
        sides.append(Side(run, account, stats))
    return sides, dm


def in_a_direct_call(stand_in, sides, dm):
    """Both open their direct chat; Avery calls Drew with video and Drew accepts on the ring screen.
    Answers both_in_call's set-up figures."""
    avery, drew = sides
    for side in sides:
        open_chat_row(side.run, dm["chat_id"])
        wait_screen(side.run, "screen-chat")
        subscribed(stand_in, side.account, dm["chat_id"])
    started = time.monotonic()
    place_video_call(avery.run)
    accept_ring(drew.run)
    return both_in_call(sides, started)


def test_two_programs_call_directly_then_through_the_relay(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    setup = in_a_direct_call(stand_in, (avery, drew), dm)
    direct = media_rise((avery, drew), "p2p", stand_in)
    for side in (avery, drew):
        grid_draws(side.run)
    settled_screenshot(avery.run, "two-programs-direct-avery")
    settled_screenshot(drew.run, "two-programs-direct-drew")
    record_figures("direct", {"setup_s": setup, "media": direct, "cost": call_cost((avery, drew))})

    press(avery.run, "call-minimize")
    wait_for(lambda: (root_box(avery.run) or {}).get("form") == "mini", what="Avery's mini window")
    mini = root_box(avery.run)
    drag_mini_window(avery.run, -100, 300)
    wait_for(lambda: abs(root_box(avery.run)["y"] - (mini["y"] + 300)) < 1.5, what="the mini window dragged")
    settled_screenshot(avery.run, "two-programs-avery-minimized")
    press(avery.run, "call-mini-back")
    wait_for(lambda: (root_box(avery.run) or {}).get("form") == "whole", what="Avery's surface restored")

    hang_up(avery, drew)
    ends = control(stand_in, "GET", "/state/calls")["ends"]
    assert any(e["account"] == AVERY and e["reason"] == "hangup" for e in ends), ends
    for side in (avery, drew):
        wait_for(lambda side=side: CLOSED_LINE.search(chat_text(side.run)), timeout=20,
                 what=f"the closed call line in {side.account}'s DM")
    settled_screenshot(drew.run, "two-programs-drew-after-hang-up")

    # The direct path broken: the second call falls back to the relay on both sides.
    control(stand_in, "PUT", "/state/calls/direct-path", {"broken": True})
    started = time.monotonic()
    place_video_call(avery.run)
    accept_ring(drew.run)
    answered = time.monotonic()
    calls = wait_for(lambda: (lambda c: c if c["fallbacks"] else None)(control(stand_in, "GET", "/state/calls")),
                     timeout=90, what="the fallback request")
    fell_back = time.monotonic() - answered
    # The direct connection's failure moves the call at once, without 20 s of dead air.
    assert fell_back < 20, fell_back
    room = calls["fallbacks"][0]["room"]
    both_in_relay_room(stand_in, (avery, drew), room, timeout=90)
    relayed = media_rise((avery, drew), "sfufallback", stand_in)
    # Media flow on the relay soon after each side's direct connection fails, not after a timer's
    # dead air; the figure itself (2 s on a quiet machine) goes to the artifacts' record, since a
    # loaded machine stretches it.
    # (A side whose own connection had not failed yet moved with the other's fallback.)
    relay_after_failure = {side.account: relay_media_after_failure_ms(side) for side in (avery, drew)}
    measured = [after_ms for after_ms in relay_after_failure.values() if after_ms is not None]
    assert measured and all(after_ms <= 15000 for after_ms in measured), relay_after_failure
    for side in (avery, drew):
        own_preview_runs(side.run)
    for side in (avery, drew):
        grid_draws(side.run)
    events = control(stand_in, "GET", "/state/calls/relay")["events"]
    assert {(e["account"], e["track"]) for e in events if e["room"] == room and e["kind"] == "stream"} >= {
        (AVERY, "audio"), (AVERY, "video"), (DREW, "audio"), (DREW, "video")}, events
    assert control(stand_in, "GET", "/state/calls/direct-path")["spoilt"] > 0
    settled_screenshot(avery.run, "two-programs-relay-avery")
    settled_screenshot(drew.run, "two-programs-relay-drew")
    record_figures("fallback", {"answered_s": round(answered - started, 2),
                                "fallback_after_answer_s": round(fell_back, 2),
                                "relay_media_after_failure_ms": relay_after_failure, "media": relayed})
    hang_up(avery, drew)
    for side in (avery, drew):
        assert side.run.close() == 0


def muted_badge_on_drew(run):
    """Whether Drew's relay tile in this grid carries the muted badge; None while there is no such tile."""
    return run.script(
        "const v = [...document.querySelectorAll('#call-grid-box video[id^=\"app-sfu-\"]')]"
        "  .find(e => e.closest('[id^=\"app-call-slot-\"]'));"
        " if (!v) return null; return !!v.parentElement.querySelector('.tc-call-muted');")


def voices(stand_in, room, account):
    """Whether the account's own sound has reached the relay room."""
    return any(e["room"] == room and e["account"] == account and e["kind"] == "voice"
               for e in control(stand_in, "GET", "/state/calls/relay")["events"])


def set_join_pin(run):
    """Sets a PIN on the OCD Easy on Brain page and gates joining a call behind it."""
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", "#settings-entry-ocd-easy-on-brain").click()
    run.wait_element("ocd-easy-on-brain")
    run.session.find_element("css selector", "#ocd-pin-open").click()
    press_digits(run, "ocd-easy-on-brain", PIN)
    press_digits(run, "ocd-easy-on-brain", PIN)
    run.session.find_element("css selector", "#ocd-pin-save").click()
    wait_for(lambda: run.text("ocd-pin-open") == "Change", what="the PIN saved")
    run.session.find_element("css selector", "[data-setting='join_call'] > :last-child").click()


def open_garden_general(run):
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);",
                                f".chat-row[data-chat-id='{GARDEN}']"), timeout=30, what="the Garden Club row")
    click_settled(run, run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']"))
    wait_screen(run, "screen-channel-select")
    open_channel(run, "general")


# Per tile of the grid: its name strip's lines (its height over one line's) and whether the
# avatar of its cover ends above the strip.
NAME_STRIPS = """
return [...document.querySelectorAll('#call-grid-box .tc-call-name')].map(strip => {
  const box = strip.getBoundingClientRect();
  const line = parseFloat(getComputedStyle(strip).lineHeight) || 13;
  const avatar = strip.parentElement.querySelector('.tc-call-cover > *');
  return {text: strip.textContent, lines: Math.round((box.height - 4) / line),
          clear: !avatar || avatar.getBoundingClientRect().bottom <= box.top};
});
"""


def test_a_group_call_joined_from_a_second_program(launch, stand_in, home, tmp_path):
    (avery, drew), _ = two_programs(launch, stand_in, home, tmp_path)
    set_join_pin(drew.run)
    for side in (avery, drew):
        open_garden_general(side.run)

    click_settled(avery.run, avery.run.session.find_element("css selector", "#chat-options-gear"))
    wait_for(lambda: avery.run.has_element("chat-option-call"), what="the chat options")
    click_settled(avery.run, avery.run.session.find_element("id", "chat-option-call"))
    wait_for(lambda: (text_of(avery.run, "call-timer") or "").startswith("In call "), timeout=30,
             what="Avery's call through the relay")

    row = "[data-group-call-row='joinable']"
    wait_for(lambda: drew.run.script("return !!document.querySelector(arguments[0]);", row), timeout=30,
             what="the joinable call line in Drew's channel")
    click_settled(drew.run, drew.run.session.find_element("css selector", row))
    wait_for(lambda: "Join this call?" in (drew.run.text("ocd-pin-prompt-card") or ""), what="the PIN prompt")
    press_digits(drew.run, "ocd-pin-prompt-card", PIN)
    settled_screenshot(drew.run, "two-programs-join-prompt")
    click_xpath(drew.run, "//*[@id='ocd-pin-prompt-card']//button[normalize-space()='Join']")

    for side in (avery, drew):
        wait_for(lambda side=side: text_of(side.run, "call-people") == "2 of 16", timeout=40,
                 what=f"{side.account} counting 2 of 16")
        wait_for(lambda side=side: side.run.script(
            "return !!document.querySelector('#call-grid-box video[id^=\"app-sfu-\"]');"), timeout=30,
            what=f"a relay tile in {side.account}'s grid")
    wait_for(lambda: muted_badge_on_drew(avery.run) is True, timeout=20, what="Drew muted in Avery's grid")
    # Each tile's name strip is one line below its avatar: name, handle and "Muted" never wrap over it.
    for side in (avery, drew):
        strips = side.run.script(NAME_STRIPS)
        assert len(strips) == 2 and all(s["lines"] == 1 and s["clear"] for s in strips), (side.account, strips)
    settled_screenshot(avery.run, "two-programs-group-avery")
    settled_screenshot(drew.run, "two-programs-group-drew")

    room = next(iter(control(stand_in, "GET", "/state/calls/relay")["rooms"]))
    assert not voices(stand_in, room, DREW), "a muted member sends no sound"
    drew.run.session.find_element("css selector", "#app-call-self-mic").click()
    wait_for(lambda: muted_badge_on_drew(avery.run) is False, timeout=20, what="Drew's badge cleared")
    settled_screenshot(avery.run, "two-programs-group-drew-unmuted")
    # The unmute captured Drew's microphone into the call's own send pair, so his sound reaches the room.
    wait_for(lambda: voices(stand_in, room, DREW), timeout=20, what="Drew's sound at the relay")

    press(drew.run, "call-end")
    wait_for(lambda: root_box(drew.run) is None, timeout=20, what="Drew's surface gone")
    wait_for(lambda: control(stand_in, "GET", "/state/calls/relay")["rooms"].get(room) == [AVERY], timeout=20,
             what="Drew out of the relay room")
    press(avery.run, "call-end")
    for side in (avery, drew):
        wait_for(lambda side=side: root_box(side.run) is None, timeout=20, what=f"{side.account}'s surface gone")
        assert side.run.close() == 0


def title_of(run, element_id):
    return run.script("const e = document.getElementById(arguments[0]); return e ? e.getAttribute('title') : null;",
                      element_id)


def click_own_control(run, element_id, then_title):
    """Clicks one of the own tile's controls until it shows `then_title` (a render may replace it)."""
    def clicked():
        try:
            if title_of(run, element_id) == then_title:
                return True
            run.session.find_element("id", element_id).click()
        except Exception:  # replaced by a render on the way
            return False
        return title_of(run, element_id) == then_title

    wait_for(clicked, timeout=15, what=f"{element_id} to read {then_title!r}")


def newest_peer_lines(side, kind):
    """The statistics lines of the newest peer of `kind`."""
    lines = side.lines(kind)
    if not lines:
        return []
    peer = lines[-1]["peer"]
    return [line for line in lines if line["peer"] == peer]


def rising(side, kind, count, seconds=4.0):
    """Whether count(line) of the newest peer rises over `seconds`; the rise."""
    before = newest_peer_lines(side, kind)
    time.sleep(seconds)
    after = newest_peer_lines(side, kind)
    if not before or not after or before[-1]["peer"] != after[-1]["peer"]:
        return 0
    return count(after[-1]) - count(before[-1])


def peer_tile(run):
    """The direct peer's tile as the user reads it: covered, the mute badge, the name strip; None before."""
    return run.script(
        "const v = document.getElementById('app-remote-video'); if (!v) return null;"
        " const tile = v.parentElement;"
        " const name = tile.querySelector('.tc-call-name');"
        " return {covered: !!tile.querySelector('.tc-call-cover'), badge: !!tile.querySelector('.tc-call-muted'),"
        "         name: name ? name.textContent : ''};")


def peer_tile_is(run, **wanted):
    tile = peer_tile(run)
    return tile is not None and all(tile[key] == value for key, value in wanted.items())


def record_window_toasts(run):
    """From now on, keeps the text of every element put straight into the body: a toast over the
    whole window, above the overlay layer that holds the ring screen and the call (a toast lasts
    under 3 s, which a busy machine's polling may miss)."""
    run.script("window.__windowToasts = [];"
               " new MutationObserver(changes => changes.forEach(c => c.addedNodes.forEach("
               "   n => window.__windowToasts.push(n.textContent || '')))).observe(document.body, {childList: true});")


def window_toast(run, text):
    """Whether a window toast holding `text` was shown since record_window_toasts."""
    return run.script("return (window.__windowToasts || []).some(t => t.includes(arguments[0]));", text)


def call_lines(run):
    return run.script("return [...document.querySelectorAll('[data-call-line]')].map(e => e.textContent);") or []


def header_says(run, text):
    return (text_of(run, "call-mode-label") or "") == text


def test_calls_start_as_their_buttons_show_and_a_gone_peer_is_noticed(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    # Blake rings Avery as a bot while Avery is in a call.
    blake = "tavikaccountid9001"
    control(stand_in, "PUT", "/state/calls/bot", {"accounts": [blake], "answer": "accept", "answer_after_ms": 1000})
    # Call 1: Avery mutes, then hangs up while muted.
    in_a_direct_call(stand_in, (avery, drew), dm)
    # Each names the other with the handle; the chat line no longer says Avery is calling.
    wait_for(lambda: "@" in (peer_tile(drew.run) or {}).get("name", ""), timeout=15,
             what="Avery's handle on Drew's peer tile")
    wait_for(lambda: "@drew" in (peer_tile(avery.run) or {}).get("name", ""), timeout=15,
             what="Drew's handle on Avery's peer tile")
    wait_for(lambda: "Call in progress\u2026" in call_lines(drew.run), timeout=10, what="Drew's call line in progress")
    assert not any(line.endswith("is calling\u2026") for line in call_lines(drew.run))
    click_own_control(avery.run, "app-call-self-mic", "Unmute my audio")
    wait_for(lambda: rising(drew, "p2p", lambda line: line["audio"]["loud"], 2.0) == 0, timeout=20,
             what="Drew hearing Avery's silence")
    # Drew sees that Avery muted: the badge, and the word in the name strip.
    wait_for(lambda: peer_tile_is(drew.run, badge=True), timeout=10, what="the mute badge on Avery's tile at Drew")
    assert "Muted" in peer_tile(drew.run)["name"]
    settled_screenshot(avery.run, "two-programs-call1-muted-avery")
    settled_screenshot(drew.run, "two-programs-call1-muted-drew")
    hang_up(avery, drew)

    # A call Drew never answers: Avery gives up, and Drew has missed it.
    place_video_call(avery.run)
    wait_for(lambda: drew.run.has_element("call-ring-screen"), timeout=30, what="Drew's ring screen")
    hang_up(avery, drew)
    wait_for(lambda: (drew.run.text("call-ended-text") or "") == "Missed video call.", timeout=10,
             what="Drew told of the missed call")
    settled_screenshot(drew.run, "two-programs-missed-drew")
    wait_for(lambda: drew.run.text("call-ended-text") is None, timeout=10, what="the missed call's toast gone")

    # Call 2: it starts unmuted, as its button says, and Drew hears Avery.
    place_video_call(avery.run)
    accept_ring(drew.run)
    both_in_call((avery, drew), time.monotonic())
    assert title_of(avery.run, "app-call-self-mic") == "Mute my audio"
    wait_for(lambda: rising(drew, "p2p", lambda line: line["audio"]["loud"], 3.0) > 0, timeout=20,
             what="Drew hearing Avery in the second call")
    assert peer_tile_is(drew.run, badge=False), "no mute badge for a microphone that sends"
    assert rising(drew, "p2p", lambda line: line["audio"]["bytes_received"], 3.0) > 0
    settled_screenshot(avery.run, "two-programs-call2-unmuted-avery")

    # The camera off, on, off, on: Avery's video reaches Drew again after each "on". (webrtcbin's
    # statistics leave out a video source that came back after a longer pause: the frames Drew
    # decodes tell that it came back.)
    video_packets = lambda line: line["video"]["packets_received"]  # noqa: E731
    video_frames = lambda line: line["video"]["decoded"]  # noqa: E731
    for round_ in (1, 2):
        click_own_control(avery.run, "app-call-self-camera", "Turn on camera")
        wait_for(lambda: rising(drew, "p2p", video_packets, 2.0) == 0, timeout=20,
                 what=f"Avery's video stopped (round {round_})")
        # Drew sees Avery's tile covered with the avatar, not a frozen frame.
        wait_for(lambda: peer_tile_is(drew.run, covered=True), timeout=10, what=f"Avery's tile covered (round {round_})")
        settled_screenshot(avery.run, f"two-programs-camera-off-{round_}")
        settled_screenshot(drew.run, f"two-programs-camera-off-{round_}-drew")
        click_own_control(avery.run, "app-call-self-camera", "Turn off camera")
        wait_for(lambda: rising(drew, "p2p", video_frames, 2.0) > 0, timeout=20,
                 what=f"Avery's video back at Drew (round {round_})")
        wait_for(lambda: peer_tile_is(drew.run, covered=False), timeout=10, what=f"Avery's tile uncovered (round {round_})")
        settled_screenshot(drew.run, f"two-programs-camera-on-{round_}-drew")

    # A second caller while Avery is busy: Blake is answered busy, Avery is told.
    record_window_toasts(avery.run)
    rung = control(stand_in, "POST", "/calls/bot/ring", {"from": blake, "to": AVERY, "video": False})
    wait_for(lambda: any(r["from"] == AVERY and r["kind"] == "call_decline"
                         and json.dumps(r["frame"]).find(rung["call_id"]) >= 0
                         for r in control(stand_in, "GET", "/state/calls")["relayed"]),
             timeout=20, what="Blake answered busy")
    wait_for(lambda: window_toast(avery.run, "called while you were in another call."), timeout=10,
             what="Avery told of Blake's call")
    assert (text_of(avery.run, "call-timer") or "").startswith("In call "), "the call goes on"
    settled_screenshot(avery.run, "two-programs-busy-notice-avery")

    # Drew's program is killed: Avery reads "Reconnecting…" once no receiver report came within a
    # report's period after the media stopped (a peer whose camera went off still reports), within
    # 13 s, and the call ends within 20 s.
    drew.run.process.kill()
    killed = time.monotonic()
    wait_for(lambda: header_says(avery.run, "Reconnecting\u2026"), timeout=13, interval=0.1,
             what="Avery's call reconnecting")
    settled_screenshot(avery.run, "two-programs-peer-gone-reconnecting-avery")
    wait_for(lambda: root_box(avery.run) is None, timeout=20 - (time.monotonic() - killed), what="Avery's call ended")
    wait_for(lambda: "connection to the other side was lost" in (avery.run.text("call-ended-text") or ""),
             timeout=3, what="the lost peer's notice")
    settled_screenshot(avery.run, "two-programs-peer-gone-ended-avery")
    record_figures("peer_gone", {"ended_after_s": round(time.monotonic() - killed, 2)})
    drew.run.stop()
    assert avery.run.close() == 0


def test_a_sign_out_mid_call_ends_it_on_the_other_side(launch, stand_in, home, tmp_path):
    (avery, drew), dm = two_programs(launch, stand_in, home, tmp_path)
    in_a_direct_call(stand_in, (avery, drew), dm)

    # Drew minimizes the call and signs out from Settings.
    press(drew.run, "call-minimize")
    wait_for(lambda: (root_box(drew.run) or {}).get("form") == "mini", what="Drew's mini window")
    drew.run.script("document.getElementById('chat-back').click();")
    click_tab(drew.run, 3)
    wait_screen(drew.run, "screen-contacts")
    drew.run.script("document.querySelector('[data-app-test=\"settings-sign-out\"]').click();")
    wait_for(lambda: drew.run.script("return !!document.querySelector('[data-modal=\"log-out\"]');"),
             what="the log-out dialog")
    drew.run.script("document.querySelector('[data-app-test=\"settings-log-out-confirm\"]').click();")
    signed_out = time.monotonic()
    wait_for(lambda: root_box(avery.run) is None, timeout=3, interval=0.1, what="Avery's call ended by the sign-out")
    ended_after = time.monotonic() - signed_out
    wait_screen(drew.run, "screen-sign-in")
    ends = control(stand_in, "GET", "/state/calls")["ends"]
    assert any(e["account"] == DREW and e["reason"] == "hangup" for e in ends), ends
    settled_screenshot(avery.run, "two-programs-sign-out-ended-avery")
    settled_screenshot(drew.run, "two-programs-sign-out-drew")
    record_figures("sign_out", {"ended_after_s": round(ended_after, 2)})
    for side in (avery, drew):
        assert side.run.close() == 0
