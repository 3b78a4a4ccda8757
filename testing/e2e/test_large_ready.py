"""A Ready frame that lists 20,000 direct chats of peers this device has never
seen, in the real program against the stand-in: the chats are listed, their
follow-ups (room resolutions, first history pages) leave a few a second for
the newest few only, and the window answers a tab tap at once; a restart,
whose Ready lists them all again, behaves the same. A listed chat whose id
names two other accounts is not the user's and is not listed."""

import time
import urllib.parse

from conftest import PROGRAM, control, seed_store, session_value, stored_values, wait_for
from test_chat_list import jwt_for, row_ids
from test_first_screens import click_tab, shown_screen

OWN = "tavikaccountid1"
CHATS = 20_000
FOREIGN = "app-dm:tavikaccountid77701-tavikaccountid77702"
SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
# What one merge follows up in the background: the newest chats' rooms and pages.
BACKGROUND = 32
# Follow-ups start one every 250 ms: a second holds at most 4, and a loaded
# machine only spreads them further; 6 leaves room for the stand-in's stamps.
MOST_IN_A_SECOND = 6
# A tab tap answered well inside this on 2 loaded cores (it took over 60 s).
TAP_ANSWERED_S = 5.0


def peer(n):
    return f"tavikaccountid{100_000 + n}"  # sorts after OWN: the pair's second id


def ready():
    now_ms = int(time.time() * 1000)
    channels = [{
        "channelId": f"app-dm:{OWN}-{peer(n)}", "peerTavikaccountid": peer(n),
        "lastMessage": f"hello {n}", "lastMessageId": str(((now_ms - SNOWFLAKE_EPOCH_MS - CHATS + n) << 22) | 1),
        "discoveryMethod": "username"} for n in range(CHATS)]
    channels.insert(CHATS // 2, {"channelId": FOREIGN, "peerTavikaccountid": "tavikaccountid77702",
                                 "peerUsername": "not.yours", "lastMessage": "someone else's chat"})
    return {"dmChannels": channels, "serverTs": str(now_ms)}


def follow_ups(stand_in):
    """The times of the room resolutions and first history pages asked for since the last clear."""
    times = [r["time"] for r in stand_in.requests("chat_api", "/v1/dm/resolve")]
    for r in stand_in.requests("chat_api", "/v1/messages"):
        query = urllib.parse.parse_qs(r["query"])
        # The own notes chat's page, asked at every start, is no follow-up.
        notes = query.get("channel_id") == [f"app-dm:{OWN}-{OWN}"]
        if query.get("limit") == ["100"] and not {"before", "after"} & set(query) and not notes:
            times.append(r["time"])
    return sorted(times)


def most_in_a_second(times):
    return max((sum(1 for u in times if t <= u < t + 1.0) for t in times), default=0)


def tap_answered_s(run, index, screen):
    started = time.monotonic()
    click_tab(run, index)
    wait_for(lambda: shown_screen(run) == screen, timeout=120, what=f"the screen {screen}")
    return time.monotonic() - started


def merged(run):
    return f"RECEIVED_DM_CHANNELS len={CHATS}" in run.log_text()


def a_start(launch, stand_in, what):
    control(stand_in, "DELETE", "/requests")
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: shown_screen(run) == "screen-home-feed", timeout=60, what=f"{what}: Home")
    wait_for(lambda: merged(run), timeout=120, interval=0.5, what=f"{what}: the Ready merged")
    merged_at = time.time()
    taps = [tap_answered_s(run, 1, "screen-chat-list"), tap_answered_s(run, 0, "screen-home-feed"),
            tap_answered_s(run, 1, "screen-chat-list")]
    wait_for(lambda: len(row_ids(run)) > 10, timeout=30, what=f"{what}: the chat list's rows")
    # Ten seconds of the storm that was: what left meanwhile.
    wait_for(lambda: time.time() - merged_at >= 10, timeout=20, what=f"{what}: ten seconds")
    times = follow_ups(stand_in)
    peak = most_in_a_second(times)
    print(f"{what}: tab taps answered in {', '.join(f'{t:.2f}' for t in taps)} s; "
          f"{len(times)} follow-ups, at most {peak} in a second")
    assert max(taps) < TAP_ANSWERED_S, (what, taps)
    assert peak <= MOST_IN_A_SECOND, (what, peak)
    assert FOREIGN not in row_ids(run)
    return run, times


# The list's drawn rows: how many, the first and last ids, each one's height, and where the scroller stands.
DRAWN = """
const l = document.getElementById('chat-list-scroll');
const rows = Array.from(document.querySelectorAll('#chat-list-rows .chat-row'));
return {count: rows.length, first: rows.length ? rows[0].dataset.chatId : null,
        last: rows.length ? rows[rows.length - 1].dataset.chatId : null,
        heights: Array.from(new Set(rows.map((r) => r.offsetHeight))),
        top: l.scrollTop, end: l.scrollHeight - l.clientHeight};
"""


def drawn_holds(run, n):
    """Whether the list draws the row of chat `n` (row CHATS - n, the newest first after the notes)."""
    return run.script("return !!document.querySelector(arguments[0]);",
                      f"#chat-list-rows .chat-row[data-chat-id='app-dm:{OWN}-{peer(n)}']")


def far_down_and_back(run):
    """The scroll bar taken far down, then End: the rows there are drawn, a few pages of them, each of one
    height; a tab away and back finds the list where it was."""
    run.script("document.getElementById('chat-list-scroll').scrollTop = arguments[0];", 15_000 * 64)
    wait_for(lambda: drawn_holds(run, CHATS - 15_005), timeout=30, what="the rows at row 15,000")
    drawn = run.script(DRAWN)
    assert drawn["count"] <= 100 and drawn["heights"] == [64], drawn
    run.screenshot("large-ready-chat-list-far-down")
    run.script("const l = document.getElementById('chat-list-scroll'); l.scrollTop = l.scrollHeight;")
    wait_for(lambda: drawn_holds(run, 0), timeout=30, what="the oldest chat's row at the end")
    drawn = run.script(DRAWN)
    assert drawn["last"] == f"app-dm:{OWN}-{peer(0)}" and drawn["count"] <= 100, drawn
    tap_answered_s(run, 0, "screen-home-feed")
    tap_answered_s(run, 1, "screen-chat-list")
    wait_for(lambda: drawn_holds(run, 0) and run.script(DRAWN)["top"] > 0.9 * drawn["end"], timeout=30,
             what="the list back at its end")


def test_a_ready_of_twenty_thousand_unknown_chats_stays_calm_and_a_restart_too(launch, home, stand_in):
    control(stand_in, "PUT", "/realtime/ready", {"ready": ready()})
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})

    run, first = a_start(launch, stand_in, "first start")
    # The newest chats head the list.
    assert row_ids(run)[1] == f"app-dm:{OWN}-{peer(CHATS - 1)}", row_ids(run)[:3]
    run.screenshot("large-ready-chat-list")
    far_down_and_back(run)
    assert run.close() == 0
    stored = stored_values(home)
    assert FOREIGN.encode() not in stored.get("app.chat.received_dm_channels", b"")
    listed = stored.get("app.chat.received_dm_channels", b"")
    assert f"app-dm:{OWN}-{peer(0)}".encode() in listed and f"app-dm:{OWN}-{peer(CHATS - 1)}".encode() in listed

    # The Ready lists them all again: none is new, and only owed pages go out.
    run, again = a_start(launch, stand_in, "after a restart")
    assert len(first) + len(again) <= 2 * 2 * BACKGROUND, (len(first), len(again))
    assert run.close() == 0
