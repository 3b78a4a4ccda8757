"""Screenshots of a still window, painted straight into it as on a machine
without a GPU: the chat list and a chat, with nothing arriving and nothing
moving, answer at once rather than when the page next changes."""

import threading
import time

from conftest import PROGRAM
from test_chat_list import open_chats, seeded
from test_first_screens import wait_screen

# A stalled screenshot waited for the page's next change: a minute and more
# on a still screen. One that works answers in a fraction of a second; the
# bound only has to tell the two apart on a loaded machine.
ANSWER_BOUND = 10


def wait_still(run, quiet_ms=1000):
    """Waits until the page's DOM has not changed for `quiet_ms`."""
    run.session.execute_async_script(
        "const [quiet, done] = arguments; let timer = setTimeout(finish, quiet);"
        "const observer = new MutationObserver(() => { clearTimeout(timer); timer = setTimeout(finish, quiet); });"
        "function finish() { observer.disconnect(); done(); }"
        "observer.observe(document.documentElement, {subtree: true, childList: true, attributes: true,"
        " characterData: true});",
        quiet_ms,
    )


def answered_screenshot(run, name):
    """The screenshot's time to answer on a still page; fails past ANSWER_BOUND."""
    wait_still(run)
    taken = []
    start = time.monotonic()
    shot = threading.Thread(target=lambda: taken.append(run.screenshot(name)), daemon=True)
    shot.start()
    shot.join(ANSWER_BOUND)
    assert taken, f"the screenshot {name} got no answer in {ANSWER_BOUND} s"
    took = time.monotonic() - start
    print(f"{name}: answered in {took:.2f} s")
    return took


def test_a_still_chat_list_and_a_still_chat_answer_their_screenshots(launch, home, stand_in):
    made = seeded(stand_in, home)
    run = launch(PROGRAM, env={**stand_in.env, "TAVIK_WEB_COMPOSITING": "never"})
    expected = open_chats(run, made)
    answered_screenshot(run, "still-chat-list")
    run.session.find_element("css selector", f"#chat-list-rows .chat-row[data-chat-id='{expected[1]}']").click()
    wait_screen(run, "screen-chat")
    answered_screenshot(run, "still-chat")
    assert run.close() == 0
