"""The message rows of the real program against the stand-in's demo account:
the chat with Casey Moor shows who wrote each message and when, the reply
Casey read says "read", an audit line reads as a system message, a censored
message and one from a blocked account fold into rows, and a tap on the
blocked one shows it. The Home feed marks the day of its lines."""

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_first_screens import wait_screen

OWN = "tavikaccountid5"


def texts(run, selector):
    return run.script(
        "return Array.from(document.querySelectorAll(arguments[0])).map(e => e.textContent);", selector)


def test_casey_moors_chat_shows_names_ages_read_and_folded_rows(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: "Today" in texts(run, "#chat-messages-scroll [data-divider='day']"), timeout=30,
             what="the Home feed's day divider")
    run.screenshot("message-rows-home-today")

    open_chats(run, made)
    casey = made["dms"][1]
    run.session.find_element("css selector", f".chat-row[data-chat-id='{casey['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    scroll = "#chat-messages-scroll"
    wait_for(lambda: "See you soon" in texts(run, f"{scroll} [data-body]"), timeout=30, what="the chat's history")

    names = texts(run, f"{scroll} [data-sender-name]")
    assert "Casey Moor" in names, names
    assert "System message" in names, names
    assert texts(run, f"{scroll} [data-handle]")[0] == "@casey"
    ages = texts(run, f"{scroll} [data-age]")
    assert any(a.endswith("ago") for a in ages), ages
    # Casey read up to the reply: the reply says so, the greeting before it too.
    wait_for(lambda: "read" in texts(run, f"{scroll} [data-status]"), timeout=20, what="the read mark")

    censored = texts(run, f"{scroll} [data-censored]")
    assert len(censored) == 1 and "Message #" in censored[0], censored
    blocked = f"{scroll} [data-block-hidden]"
    wait_for(lambda: texts(run, blocked) == ["Blocked message \u2014 tap to reveal"], timeout=20,
             what="the blocked account's row folded")
    assert "A word from Quinn" not in texts(run, f"{scroll} [data-body]")
    run.screenshot("message-rows-casey")

    run.session.find_element("css selector", blocked).click()
    wait_for(lambda: "A word from Quinn" in texts(run, f"{scroll} [data-body]"), what="the revealed message")
    assert not texts(run, blocked)
    run.screenshot("message-rows-casey-revealed")
    assert run.close() == 0
