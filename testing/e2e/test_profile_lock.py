"""One program per profile in the real program: a second start on the same
data folder that the session bus cannot hand over to the first (another
desktop session, no bus) says so and ends without writing, and the first
keeps its queued message and sends it. A profile folder that cannot be
locked at all is no profile to run on: the start says why and stops. Either
refusal ends with a non-zero status, so that a launcher tells it from a
normal end."""

import os
import re
import subprocess

from PIL import ImageGrab

from conftest import ARTIFACTS, PROGRAM, control_get, seed_store, session_value, stored_values, wait_for
from test_background_host import CHANNEL, OWN, outbox_value, sends

NONCE = "0123456789abcdef0123456789abcdef"
IN_USE = "Tavik Chat is already open with this profile."
UNLOCKABLE = "Tavik Chat can't start: its profile folder can't be locked, so it can't tell whether another copy is using it."


def dialog_box():
    """The screen box of a mapped "Tavik Chat" window that is not the 430x920 main window, or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], capture_output=True, text=True, timeout=10).stdout
    for match in re.finditer(r'"Tavik Chat":.*?\s(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)', tree):
        width, height, x, y = map(int, match.groups())
        if (width, height) != (430, 920) and width > 50 and height > 20:
            return (x, y, x + width, y + height)
    return None


def refused_without_display(env):
    """(status, words) of a start without a display, which says why on standard error and ends."""
    headless = {k: v for k, v in env.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    done = subprocess.run([str(PROGRAM)], env=headless, capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout + done.stderr


def drawn(image):
    """Whether a window's picture holds more than one colour (its text drawn)."""
    return image.getcolors(maxcolors=1) is None


def test_a_second_program_on_the_profile_says_so_and_no_queued_message_is_lost(launch, home, stand_in):
    # The connection drops under the queued message's first try (and the client's one re-send), so it is
    # still queued when the second program starts.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": "/v1/messages", "action": "close", "count": 2})
    seed_store(
        home,
        {"tavikaccountid_session": session_value(OWN), "app.chat.outbox": outbox_value(NONCE, CHANNEL, "still queued")},
    )
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: sends(stand_in), timeout=20, what="the queued message's first try")

    env = {k: v for k, v in run.env.items() if k != "WEBKIT_INSPECTOR_SERVER"}
    env["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=/nonexistent/bus"  # nothing to hand over on
    said = ARTIFACTS / "profile-lock-second-start.log"
    with open(said, "wb") as out:
        second = subprocess.Popen([str(PROGRAM)], env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            wait_for(lambda: IN_USE in said.read_text(errors="replace"), timeout=30, what="the second start's words")
            # Its dialog, on the display the first window shares, waits for the user.
            box = wait_for(dialog_box, timeout=15, what="the dialog shown")
            wait_for(lambda: drawn(ImageGrab.grab(bbox=box)), timeout=15, what="the dialog drawn")
            assert second.poll() is None
            ImageGrab.grab().save(ARTIFACTS / "profile-lock-second-start.png")
        finally:
            second.terminate()
            second.wait(timeout=10)
    status, words = refused_without_display(env)
    assert IN_USE in words and status != 0, (status, words)
    # The first program still holds the profile: its queued message goes out, once.
    accepted = lambda: [m for m in control_get(stand_in, "state/sent-messages")["messages"] if m["body"] == "still queued"]
    wait_for(lambda: accepted(), timeout=60, what="the queued message sent")
    assert len(accepted()) == 1
    wait_for(lambda: not stored_values(home).get("app.chat.outbox"), timeout=30, what="the outbox emptied")
    run.screenshot("profile-lock-first-window")
    assert run.close() == 0


def test_a_profile_folder_that_cannot_be_locked_refuses_the_start_with_the_reason(home):
    taken = home / "not-a-folder"
    taken.write_text("a file where the profile folder should be")
    env = dict(os.environ)
    env.update(
        HOME=str(home),
        XDG_DATA_HOME=str(home / ".local" / "share"),
        XDG_CACHE_HOME=str(home / ".cache"),
        XDG_CONFIG_HOME=str(home / ".config"),
        TAVIK_DATA_DIR=str(taken / "data"),
        DBUS_SESSION_BUS_ADDRESS="unix:path=/nonexistent/bus",
    )
    said = ARTIFACTS / "profile-lock-unlockable.log"
    ARTIFACTS.mkdir(parents=True, exist_ok=True)
    with open(said, "wb") as out:
        start = subprocess.Popen([str(PROGRAM)], env=env, stdout=out, stderr=subprocess.STDOUT)
        try:
            wait_for(lambda: UNLOCKABLE in said.read_text(errors="replace"), timeout=30, what="the start's words")
            assert str(taken / "data") in said.read_text(errors="replace"), "the folder is named"
            box = wait_for(dialog_box, timeout=15, what="the dialog shown")
            wait_for(lambda: drawn(ImageGrab.grab(bbox=box)), timeout=15, what="the dialog drawn")
            ImageGrab.grab().save(ARTIFACTS / "profile-lock-unlockable.png")
            assert start.poll() is None, "the dialog waits for the user"
        finally:
            start.terminate()
            start.wait(timeout=10)
    status, words = refused_without_display(env)
    assert UNLOCKABLE in words and status != 0, (status, words)
