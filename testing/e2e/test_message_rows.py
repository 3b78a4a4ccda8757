"""The message rows of the real program against the stand-in's demo account:
the chat with Casey Moor shows who wrote each message and when, the reply
Casey read says "read", an audit line reads as a system message, a censored
message and one from a blocked account fold into rows, and a tap on the
blocked one shows it. The Home feed marks the day of its lines. Every body
kind draws as what it is: a quoted reply, a forward, a voice note that plays
the media service's file, a picture, call lines, a GIF, a sticker, a gifted
card and a restored-message line; none of them, all held by the service,
says it waits for a connection or failed to upload."""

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
    # The demo's lines are minutes to hours old: shortly after midnight some
    # fall on yesterday.
    wait_for(lambda: {"Today", "Yesterday"} & set(texts(run, "#chat-messages-scroll [data-divider='day']")),
             timeout=30, what="the Home feed's day divider")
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


def test_casey_moors_chat_draws_every_body_kind(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    casey = made["dms"][1]
    run.session.find_element("css selector", f".chat-row[data-chat-id='{casey['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    scroll = "#chat-messages-scroll"
    wait_for(lambda: texts(run, f"{scroll} [data-sticker-name]") == ["happy cat"], timeout=30,
             what="the chat's history down to the sticker")

    assert texts(run, f"{scroll} [data-reply-text]") == ["See you soon"]
    assert texts(run, f"{scroll} [data-forwarded]") == ["Forwarded from Drew Lane"]
    assert texts(run, f"{scroll} [data-transcript]") == ["\u201cRunning a little late, see you at six\u201d"]
    # The service's rows are sent: none waits or failed beside its "delivered".
    shown = run.script("return document.querySelector(arguments[0]).innerText;", scroll)
    assert "waiting for connection" not in shown and "upload failed" not in shown.lower(), shown
    assert not texts(run, f"{scroll} [data-pending-media], {scroll} [data-failed-reason]")
    lines = texts(run, f"{scroll} [data-call-line]")
    assert "Call ended \u00b7 01:15" in lines, lines
    assert "Casey Moor has started a group video call \u2014 0/16" in lines, lines
    assert texts(run, f"{scroll} [data-group-call-row='joinable'] [data-call-suffix]") == ["\u00b7 Join"]
    assert texts(run, f"{scroll} [data-gif-tags]") == ["#cat #dance"]
    assert "Friday mood" in texts(run, f"{scroll} [data-body]")
    assert texts(run, f"{scroll} [data-gift-line]") == ["Avery Demo give to Casey Robot Pianist"]
    assert texts(run, f"{scroll} [data-restored-jump]") == ["Jump to message"]
    assert not [t for t in texts(run, f"{scroll} [data-body]") if "[voice:" in t or "[app-" in t]

    # The picture and the GIF load from the media service.
    for selector in (f"{scroll} img[data-attachment='picture']", f"{scroll} [data-gif] img"):
        wait_for(lambda: run.script("const i = document.querySelector(arguments[0]);"
                                    "return !!i && i.complete && i.naturalWidth > 0;", selector),
                 timeout=20, what=f"{selector} loaded")

    # The voice note is a button, without an audio element, until it is
    # played; pressed, it plays the M4A the media service serves (AAC
    # through GStreamer).
    assert not run.script("return document.querySelectorAll(arguments[0]).length;", f"{scroll} audio")
    # Pressed where it is when pressed: scrolled to, the list may still
    # move its window and shift the rows under a click aimed a moment before.
    run.script("const poster = document.querySelector(arguments[0]);"
               "poster.scrollIntoView({block: 'center'}); poster.click();",
               f"{scroll} [data-voice] [data-audio-poster]")
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", f"{scroll} [data-voice] audio"),
             what="the voice note's player")
    run.script("const a = document.querySelector(arguments[0]);"
               "window.__voice_canplay = false;"
               "a.addEventListener('canplay', () => { window.__voice_canplay = true; });"
               "a.preload = 'auto'; a.load();", f"{scroll} [data-voice] audio")
    wait_for(lambda: run.script("return window.__voice_canplay === true;"), timeout=30, what="the voice note's canplay")
    assert run.script("return document.querySelector(arguments[0]).duration;", f"{scroll} [data-voice] audio") > 1

    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", f"{scroll} [data-voice]")
    run.screenshot("message-rows-every-kind")
    run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", f"{scroll} [data-gif]")
    run.screenshot("message-rows-every-kind-cards")
    assert run.close() == 0
