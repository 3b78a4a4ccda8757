"""A newcomer's first run. The stand-in as ./scripts/run starts it plays the
user's mailbox, so "Send sign-in link" with any address reaches the sign-in
preparation steps and then Home with nothing done outside the window; and
a message with astral emoji and right-to-left text is drawn in the open
chat: the emoji in colour, not as empty boxes."""

import io
import time

import pytest
from PIL import Image

from conftest import PROGRAM, StandIn, control, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS, seeded
from test_first_screens import wait_screen
from test_live_chat import chat_text, open_dm

PREPARATION_STEPS = "//button[normalize-space()='I Agree']"
ENTER = "//button[normalize-space()='Enter']"

EMOJI_LINE = "Salad party tonight 🎉 🥗 bring a bowl"
HEBREW_LINE = "שלום! נתראה בערב"
ARABIC_LINE = "مرحبا، أراك الليلة 🥗"


@pytest.fixture
def local_run_stand_in(tmp_path):
    """The stand-in with the flag ./scripts/run gives it; its standard error
    (the terminal of a local run) is kept in a file."""
    said = tmp_path / "stand-in.stderr"
    with open(said, "w") as terminal:
        service = StandIn("--local-run", stderr=terminal)
    service.terminal = said
    yield service
    service.stop()


def test_a_local_run_signs_in_by_mail_with_nothing_done_outside_the_window(launch, local_run_stand_in):
    # The stand-in says it on its terminal just after it answers its first line on standard output.
    wait_for(lambda: "any address signs in as Avery Demo" in local_run_stand_in.terminal.read_text(), timeout=10,
             what="the local run's line on the terminal")

    run = launch(PROGRAM, env=local_run_stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys("newcomer@example.invalid")
    send = run.session.find_element("id", "login-send")
    assert send.text == "Send sign-in link"
    send.click()
    sent_at = time.monotonic()

    # The code screen stays up while the played mailbox "opens" the link.
    wait_for(lambda: run.has_element("login-code"), what="the code screen")
    assert len(run.text("login-code")) == 6
    run.screenshot("first-run-code")

    wait_for(lambda: len(run.session.find_elements("xpath", PREPARATION_STEPS)) == 3, timeout=20,
             what="the preparation steps")
    assert time.monotonic() - sent_at >= 2.5, "the code screen was shown long enough to be read"
    run.screenshot("first-run-preparation")
    while run.session.find_elements("xpath", PREPARATION_STEPS):
        run.session.find_elements("xpath", PREPARATION_STEPS)[0].click()
    wait_for(lambda: run.session.find_element("xpath", ENTER).is_enabled(), what="Enter enabled")
    run.session.find_element("xpath", ENTER).click()
    wait_for(lambda: not run.session.find_elements("xpath", ENTER), what="the preparation page to close")
    wait_screen(run, "screen-home-feed")
    run.screenshot("first-run-home")
    assert run.close() == 0


def text_boxes(run, needle):
    """The page rectangles of each occurrence of `needle` in the open chat's
    text, with the window's device pixel ratio."""
    return run.script(
        """
        const needle = arguments[0];
        const walker = document.createTreeWalker(document.getElementById('chat-messages-scroll'),
                                                 NodeFilter.SHOW_TEXT);
        const boxes = [];
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          const at = node.data.indexOf(needle);
          if (at < 0) continue;
          const range = document.createRange();
          range.setStart(node, at);
          range.setEnd(node, at + needle.length);
          const r = range.getBoundingClientRect();
          boxes.push({left: r.left, top: r.top, right: r.right, bottom: r.bottom});
        }
        return {boxes, ratio: window.devicePixelRatio};
        """,
        needle,
    )


def coloured_pixels(image, box, ratio):
    """Pixels inside the box whose channels differ widely: the page's own
    palette is grey, so only a colour glyph gives them."""
    crop = image.crop(tuple(round(v * ratio) for v in (box["left"], box["top"], box["right"], box["bottom"])))
    return sum(1 for r, g, b in crop.convert("RGB").getdata() if max(r, g, b) - min(r, g, b) > 80)


def test_astral_emoji_and_right_to_left_text_are_drawn_in_an_open_chat(launch, home, stand_in):
    made = seeded(stand_in, home)
    dm = list(reversed(made["dms"]))[0]
    now = int(time.time() * 1000)
    rows = [(EMOJI_LINE, 1), (HEBREW_LINE, 2), (ARABIC_LINE, 3)]
    control(stand_in, "PUT", f"/state/history/{dm['chat_id']}", {"rows": [
        {"message_id": ((now - (4 - n) * 1000 - SNOWFLAKE_EPOCH_MS) << 22) | n, "author_id": dm["peer"], "body": body}
        for body, n in rows]})

    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_dm(run, made, dm)
    wait_for(lambda: all(line in chat_text(run) for line, _ in rows), timeout=20, what="the three messages")
    shot = run.screenshot("first-run-emoji-and-rtl")
    image = Image.open(io.BytesIO(shot.read_bytes()))

    for emoji in ("🎉", "🥗"):
        found = text_boxes(run, emoji)
        assert found["boxes"], emoji
        for box in found["boxes"]:
            assert box["right"] - box["left"] > 4, f"{emoji} has a width"
            assert coloured_pixels(image, box, found["ratio"]) > 20, f"{emoji} is drawn in colour"
    plain = text_boxes(run, "Salad")
    assert coloured_pixels(image, plain["boxes"][0], plain["ratio"]) == 0, "Latin text stays grey"

    # Right-to-left runs are laid out from the right: the first letter of
    # each line stands right of its last.
    for line in (HEBREW_LINE, ARABIC_LINE):
        first, last = text_boxes(run, line[0])["boxes"][0], text_boxes(run, line[-2])["boxes"][0]
        assert first["left"] > last["left"], line
    assert run.close() == 0
