"""The AV1 clip in the stand-in's "Media demo" chat is a poster until played,
then plays in its canvas in the real program: its download is cut once, the footer says it resumes
automatically, the next run asks only for the rest, and the decoded frames
are painted and move on."""

import time

from conftest import PROGRAM, control, control_get, seed_store, session_value, wait_for
from test_attachment_viewer import OWN, SCROLL
from test_chat_list import jwt_for, open_chats
from test_first_screens import wait_screen
from test_media_cache import DOWNLOAD_PATH

CLIP = "demo-clip.tva1"
CLIP_NAME = "moving.tva1"  # the attachment's name in the chat
PLAYER = f"{SCROLL} [data-av1-player]"

# A digest of the canvas's pixels and how many of them are not black.
CANVAS_PIXELS = (
    "const c = document.querySelector(arguments[0] + ' canvas');"
    " if (!c) return null;"
    " const d = c.getContext('2d', {willReadFrequently: true}).getImageData(0, 0, c.width, c.height).data;"
    " let lit = 0, digest = 0;"
    " for (let i = 0; i < d.length; i += 4) {"
    "   if (d[i] + d[i + 1] + d[i + 2] > 30) lit += 1;"
    "   digest = (digest * 31 + d[i] + d[i + 1] * 7 + d[i + 2] * 13) >>> 0; }"
    " return [c.width, c.height, lit, digest];"
)


def player_status(run):
    return run.script(
        "const p = document.querySelector(arguments[0]); return p && p.getAttribute('data-clip-status');", PLAYER)


def open_media_demo(launch, home, stand_in, made):
    """Starts the program signed in as the account `made` seeded and opens its "Media demo" chat."""
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    row = f".chat-row[data-chat-id='{made['media_demo']['chat_id']}']"
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", row), timeout=30,
             what="the Media demo row")
    run.session.find_element("css selector", row).click()
    wait_screen(run, "screen-chat")
    play_clip(run)
    return run


def play_clip(run):
    """The clip is a poster, its player (and its download) not started, until it is played."""
    poster = f"{SCROLL} [data-clip-poster][title='{CLIP_NAME}']"
    wait_for(lambda: run.session.find_elements("css selector", poster), timeout=30, what="the clip's poster")
    assert not run.session.find_elements("css selector", PLAYER)
    run.session.find_element("css selector", poster).click()
    wait_for(lambda: run.session.find_elements("css selector", PLAYER), what="the clip's player")


def test_a_cut_clip_download_resumes_and_the_clip_plays_in_its_canvas(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"media_demo": True})
    size = control_get(stand_in, f"state/media/blobs/{CLIP}")["size"]
    stand_in.add_fault(
        {"service": "media", "path": DOWNLOAD_PATH + CLIP, "action": "truncate", "truncate_after": 300, "count": 1})
    run = open_media_demo(launch, home, stand_in, made)

    # The first run breaks off: the footer offers the automatic resume.
    wait_for(lambda: (player_status(run) or "").startswith("waiting: interrupted"), timeout=40,
             what="the clip's download waiting to resume")
    footer = run.script("return document.querySelector(arguments[0]).textContent;", PLAYER)
    assert "Download interrupted — resuming automatically…" in footer and "Retry now" in footer, footer
    time.sleep(1)  # the list settles at its bottom as the pictures above it load
    run.screenshot("clip-player-waiting")

    # After the 8 s wait the next run fetches the rest and the clip plays.
    wait_for(lambda: player_status(run) == "playing", timeout=40, what="the clip playing")
    gets = [r for r in stand_in.requests("media", DOWNLOAD_PATH + CLIP) if r["method"] == "GET"]
    assert [dict(r["headers"]).get("range") for r in gets] == [None, "bytes=300-"]
    assert control_get(stand_in, f"state/media/blobs/{CLIP}")["served"] == size

    wait_for(lambda: (run.script(CANVAS_PIXELS, PLAYER) or [0, 0, 0])[2] > 0, timeout=20,
             what="frames painted on the canvas")
    width, height, lit, first = run.script(CANVAS_PIXELS, PLAYER)
    assert (width, height) == (64, 48)
    # The loop moves on to other frames.
    wait_for(lambda: run.script(CANVAS_PIXELS, PLAYER)[3] != first, timeout=10, what="the next frame")
    run.screenshot("clip-player-playing")
    assert run.close() == 0
