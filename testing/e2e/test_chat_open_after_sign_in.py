"""A chat opened after a sign-in opens at its newest message. A sign-out and a
new sign-in start from an empty store, so a chat opened right away shows what
the sign-in's first pass brought and then its history page when it comes:
the list must end at the newest message either way, not sit where the first
short list left it (at the top of the rows that came, asking for older ones).
Twice over, the long chats are opened one after another, the second time with
the history answers held back so that each chat opens before its rows come."""

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_chat_history_reach import resting
from test_chat_list import open_chats
from test_first_screens import wait_screen
from test_live_chat import settled_screenshot
from test_notes_stay import ACCOUNT, sign_in_again
from test_sign_out_media import sign_out

# Where the list rests: how far from its bottom, whether it stops short of the
# newest rows (its bottom line), how many rows it holds, and the last row's text.
PLACE = (
    "const l = document.getElementById('chat-messages-scroll');"
    "if (!l || l.getAttribute('data-initial-scrolled') !== '1') return null;"
    "const rows = l.querySelectorAll('[data-msg-id]');"
    "return {gap: Math.round(l.scrollHeight - l.scrollTop - l.clientHeight),"
    " short: !!document.getElementById('chat-scroll-bottom-sentinel'), rows: rows.length,"
    " overflows: l.scrollHeight > l.clientHeight + 80};"
)


def open_and_check(run, chat_id, shot=None):
    run.session.find_element("css selector", f".chat-row[data-chat-id='{chat_id}']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: (run.script(PLACE) or {}).get("rows", 0) >= 20, timeout=30, what=f"the rows of {chat_id}")
    place = resting(run, PLACE)
    assert place["overflows"], place
    assert not place["short"] and place["gap"] < 2, (chat_id, place)
    if shot:
        settled_screenshot(run, shot)
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")


def test_chats_opened_after_signing_in_again_open_at_their_newest_message(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}", {"long_history": True})
    seed_store(home, {"tavikaccountid_session": session_value(ACCOUNT, ACCOUNT)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    chats = [made["long_history"]["chat_id"], made["dms"][1]["chat_id"]]
    open_chats(run, made)
    open_and_check(run, chats[0])
    run.session.find_element("css selector", f".chat-row[data-chat-id='{chats[0]}']").click()
    wait_screen(run, "screen-chat")

    for held in (False, True):
        sign_out(run)
        if held:
            stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/messages", "action": "delay",
                                "delay_ms": 1500, "count": 6})
        sign_in_again(run, stand_in)
        open_chats(run, made)
        for n, chat_id in enumerate(chats):
            open_and_check(run, chat_id, "chat-open-after-sign-in-held" if held and n == 0 else None)
        run.session.find_element("css selector", f".chat-row[data-chat-id='{chats[0]}']").click()
        wait_screen(run, "screen-chat")
    assert run.close() == 0
