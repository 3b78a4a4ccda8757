"""A hostile AV1 clip in a chat: 7 frames of 8192 × 8192 in a few KB, which
would decode to 1.75 GiB of RGBA. The peer's clip in the "Media demo" chat
is that file. Opening the chat, the player shows its error face at once and
the window takes a tap on the back arrow while the clip is in view."""

import os

from conftest import control, wait_for
from test_attachment_viewer import OWN
from test_clip_player import CLIP, PLAYER, open_media_demo, player_status
from test_first_screens import wait_screen
from test_media_cache import seed_blob

HOSTILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "media", "av1_decode",
                       "testing", "huge_8192x8192.tva1")

# Times the next tap on the page and the moment the chat list shows after it,
# on the page's own clock.
WATCH_TAP = (
    "window.__tap = {};"
    " document.addEventListener('click', () => { window.__tap.at ??= performance.now(); },"
    "   { capture: true });"
    " new MutationObserver(() => {"
    "   if (window.__tap.at !== undefined && window.__tap.shown === undefined"
    "       && document.getElementById('screen-chat-list')) window.__tap.shown = performance.now();"
    " }).observe(document.body, { childList: true, subtree: true });"
)


def test_a_huge_clip_shows_the_error_face_and_the_window_takes_a_tap(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}", {"media_demo": True})
    with open(HOSTILE, "rb") as handle:
        hostile = handle.read()
    assert len(hostile) < 8 * 1024
    seed_blob(stand_in, CLIP, hostile, "video/av1")
    run = open_media_demo(launch, home, stand_in, made)

    # The clip is refused before a picture is decoded: the red footer with Retry.
    wait_for(lambda: (player_status(run) or "").startswith("error:"), timeout=30, what="the player's error face")
    assert player_status(run) == "error: decode failed: picture too large (8192×8192)"
    footer = run.script("return document.querySelector(arguments[0]).textContent;", PLAYER)
    assert "picture too large" in footer and "Retry" in footer, footer
    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", PLAYER)
    run.screenshot("clip-player-hostile-refused")

    # Retry runs the clip again (from the byte cache this time); while it is
    # in view the back arrow's tap is taken and the chat list shows.
    run.session.find_element("css selector", f"{PLAYER} [data-clip-retry]").click()
    run.script(WATCH_TAP)
    run.session.find_element("css selector", "#chat-back").click()
    wait_for(lambda: run.script("return window.__tap.shown !== undefined;"), timeout=5,
             what="the chat list after the back arrow's tap")
    wait_screen(run, "screen-chat-list")
    tap = run.script("return window.__tap;")
    print(f"back arrow tap to chat list: {tap['shown'] - tap['at']:.0f} ms")
    run.screenshot("clip-player-hostile-back-taken")
    assert run.close() == 0
