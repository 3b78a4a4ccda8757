"""The page's web process dies under the running program: the page comes
back on the screen the user was on, answers clicks, and the realtime
channel connects again."""

import os
import signal
import time
from pathlib import Path

from conftest import control, control_get, wait_for, web_processes
from test_chat_list import SNOWFLAKE_EPOCH_MS
from test_first_screens import wait_screen
from test_live_chat import ACCOUNT, chat_text, settled_screenshot, signed_in_at_dm


def open_sessions(stand_in, chat_id):
    return [s for s in control(stand_in, "GET", "/realtime")["sessions"] if s["open"] and chat_id in s["subscriptions"]]


def kill_web_process(run):
    pids = web_processes(run.process.pid)
    assert pids, "no web process under the program"
    for pid in pids:
        os.kill(pid, signal.SIGKILL)
    wait_for(lambda: not any(Path(f"/proc/{pid}").exists() for pid in pids), what="the web process to end")
    # The driver ends its session with the page; a new one finds the page the program put back.
    run.new_session()


def test_after_the_web_process_dies_the_open_chat_is_drawn_again_and_works(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = list(reversed(made["dms"]))[0]
    first_name = dm["name"].split()[0]
    run = signed_in_at_dm(launch, stand_in, made, dm)
    wait_for(lambda: f"Hello from {first_name}" in chat_text(run), timeout=20, what="the seeded history")
    before = {s["session"] for s in open_sessions(stand_in, dm["chat_id"])}

    kill_web_process(run)
    assert run.process.poll() is None, "the program ended with its page"
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == dm["chat_id"]
    wait_for(lambda: f"Hello from {first_name}" in chat_text(run), timeout=20, what="the history drawn again")
    settled_screenshot(run, "web-process-crash-redrawn")

    # A click works: a message typed and sent reaches the service once.
    text = "Still here after the crash"
    run.session.find_element("id", "chat-composer-input").send_keys(text)
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    wait_for(lambda: text in chat_text(run), what="the sent message shown")
    wait_for(lambda: [m for m in control_get(stand_in, "state/sent-messages")["messages"] if m["body"] == text],
             timeout=20, what="the service holding the message")

    # The channel lived in the page that died; it connects again, subscribed
    # anew, and a message pushed now shows.
    wait_for(lambda: {s["session"] for s in open_sessions(stand_in, dm["chat_id"])} - before, timeout=20,
             what="a new realtime session subscribed to the chat")
    # The stand-in hears of the dead page's session when its socket closes,
    # which a loaded machine may report after the new one opened.
    wait_for(lambda: not {s["session"] for s in open_sessions(stand_in, dm["chat_id"])} & before, timeout=20,
             what="the old session closed")
    ms = int(time.time() * 1000)
    answer = "Welcome back"
    pushed = control(stand_in, "POST", "/realtime/push-message", {"account": ACCOUNT, "message": {
        "channel_id": dm["chat_id"], "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | 9,
        "author_id": dm["peer"], "author_slug": "peer", "body": answer}})
    assert pushed["sessions"], pushed
    wait_for(lambda: answer in chat_text(run), timeout=20, what="the pushed message in the open chat")
    settled_screenshot(run, "web-process-crash-live-again")

    # Nothing of the old page's rendering reached the new page before it
    # started: its string table and nodes begin empty.
    log = run.log_text()
    assert "failed in the page" not in log
    assert "applyNativeEdits is not a function" not in log

    # It dies once more: the page comes back again.
    kill_web_process(run)
    wait_screen(run, "screen-chat")
    wait_for(lambda: answer in chat_text(run), timeout=20, what="the chat drawn after a second crash")
    settled_screenshot(run, "web-process-crash-second")
    assert run.close() == 0
