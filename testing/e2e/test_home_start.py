"""A returning user's start on Home: the demo account's feed draws its lines
from the store, each voice note, audio file and clip a button without a
media element until it is played, so at start the web process reads no
media file and loads none of GStreamer's plugins. The first batch holds the
lines of the first screen; the older ones come above them once the page has
painted it, and the list stays at its newest line."""

from pathlib import Path

from conftest import PROGRAM, control, seed_store, session_value, wait_for, web_processes
from test_chat_list import jwt_for
from test_first_screens import wait_screen

OWN = "tavikaccountid5"
LINES = "#chat-messages-scroll .home-feed-line"


def gstreamer_plugins(pid):
    """The GStreamer plugin files the process has loaded."""
    try:
        maps = Path(f"/proc/{pid}/maps").read_text()
    except OSError:
        return []
    return sorted({line.split()[-1] for line in maps.splitlines() if "/gstreamer-1.0/" in line})


def home_drawn(run):
    """Home's lines are there and every picture on screen has loaded (those
    off screen load lazily)."""
    return run.script(
        "const lines = document.querySelectorAll(arguments[0]);"
        "const list = document.getElementById('chat-messages-scroll');"
        "if (!list || !lines.length) return false;"
        "const box = list.getBoundingClientRect();"
        "return Array.from(list.querySelectorAll('img')).every(i => {"
        "  const r = i.getBoundingClientRect();"
        "  return r.bottom <= box.top || r.top >= box.bottom || i.complete;"
        "});", LINES)


def test_a_returning_users_home_starts_without_media_elements(launch, home, stand_in):
    control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"media_demo": True})
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    first = launch(PROGRAM, env=stand_in.env)
    wait_screen(first, "screen-home-feed")
    wait_for(lambda: home_drawn(first), timeout=30, what="Home's lines after the first sign-in")
    assert first.close() == 0

    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: home_drawn(run), timeout=30, what="Home's lines from the store")
    # More lines than the first screen's twelve, and the list at its newest.
    wait_for(lambda: run.script("return document.querySelectorAll(arguments[0]).length;", LINES) > 12,
             what="the lines beyond the first screen")
    wait_for(lambda: run.script("const s = document.getElementById('chat-messages-scroll');"
                                "return s.scrollHeight - s.scrollTop - s.clientHeight < 2;"),
             what="Home at its newest line")
    # The shell's font families no Linux has are declared to the engine as
    # faces it passes over, so Home's first frame does not search for them.
    families = run.script("return Array.from(document.fonts, f => f.family.replace(/\"/g, ''));")
    assert {"-apple-system", "BlinkMacSystemFont"} <= set(families), families
    posters = run.script("return document.querySelectorAll('[data-audio-poster], [data-clip-poster]').length;")
    assert posters > 0, "the feed shows the demo's voice note or clips"
    assert run.script("return document.querySelectorAll('audio, video').length;") == 0
    for pid in web_processes(run.process.pid):
        assert gstreamer_plugins(pid) == [], pid
    run.screenshot("home-returning-user")
    assert run.close() == 0
