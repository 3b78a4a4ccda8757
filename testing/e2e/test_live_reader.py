"""Live from the first second, in the real program against the stand-in: a
user who signs in and only reads gets live messages (the realtime channel
opens with the session, not with the first frame sent), and one message as
large as the channel carries does not stall the window: previews and Home
lines carry its start, the chat shows it whole."""

import statistics
import time

from conftest import PROGRAM, control, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS, open_chats, seeded, sign_in_by_mail
from test_first_screens import click_tab, wait_screen

READER = "tavikaccountid1"  # the account the e-mail sign-in lands
CAP = 4 * 1024 * 1024  # the largest inbound frame the page takes


def open_session_of(stand_in):
    return any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"])


def push(stand_in, account, chat_id, author, body, n):
    ms = int(time.time() * 1000)
    return control(stand_in, "POST", "/realtime/push-message", {"account": account, "message": {
        "channel_id": chat_id, "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | n,
        "author_id": author, "author_slug": "peer", "body": body}})


def row_text(run, chat_id):
    return run.script(
        "const r = document.querySelector(`.chat-row[data-chat-id='${arguments[0]}']`);"
        " return r ? r.textContent : '';", chat_id)


def test_a_reader_who_types_nothing_gets_a_pushed_message_within_two_seconds(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{READER}")
    dm = made["dms"][0]
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    # Nothing was typed or sent: the sign-in alone opened the channel.
    wait_for(lambda: open_session_of(stand_in), timeout=10, what="a realtime session without any send")
    assert push(stand_in, READER, dm["chat_id"], dm["peer"], "Are you reading this?", 1)["sessions"]
    pushed_at = time.monotonic()
    wait_for(lambda: "Are you reading this?" in row_text(run, dm["chat_id"]), timeout=2,
             what="the pushed message in the chat list")
    assert time.monotonic() - pushed_at < 2.5
    run.screenshot("live_reader_pushed")
    assert run.close() == 0


def test_one_message_at_the_frame_cap_does_not_stall_home_or_chats(launch, stand_in, home):
    made = seeded(stand_in, home)
    own = "tavikaccountid5"
    dm = list(reversed(made["dms"]))[0]
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    # A keystroke in the chat opens the channel too; this test is about what
    # the message does once it arrived.
    run.session.find_element("css selector", f".chat-row[data-chat-id='{dm['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    run.session.find_element("id", "chat-composer-input").send_keys("x")
    wait_for(lambda: open_session_of(stand_in), timeout=15, what="the realtime session")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    head = "HUGE-START " + "é" * 200
    body = head + "x" * (CAP - 400 - len(head.encode()))
    assert push(stand_in, own, dm["chat_id"], dm["peer"], body, 1)["sessions"]
    wait_for(lambda: "HUGE-START" in row_text(run, dm["chat_id"]), timeout=30, what="the message in the list")
    preview = row_text(run, dm["chat_id"])
    assert len(preview) < 2000, "the row carries the start of the text only"
    assert "…" in preview
    run.screenshot("long_message_chat_list")

    switches = []
    for _ in range(10):
        for tab, screen in ((0, "screen-home-feed"), (1, "screen-chat-list")):
            started = time.monotonic()
            click_tab(run, tab)
            wait_screen(run, screen)
            switches.append(time.monotonic() - started)
    # The stall took seconds on every switch; a loaded machine may hold one
    # switch back now and then, so the typical switch is held to a second and
    # none may take seconds.
    assert statistics.median(switches) < 1.0, switches
    assert max(switches) < 3.0, switches
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")
    run.screenshot("long_message_home")

    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    run.session.find_element("css selector", f".chat-row[data-chat-id='{dm['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    # The chat shows a long body a piece at a time: its start, then "Show more".
    wait_for(lambda: run.script(
        "const el = document.getElementById('chat-messages-scroll');"
        " return !!el && el.textContent.includes('HUGE-START') && el.textContent.includes('Show more');"),
        timeout=30, what="the message's first piece in its chat")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    run.screenshot("long_message_back_in_list")
    assert run.close() == 0
