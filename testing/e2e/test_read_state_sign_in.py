"""Read state survives a second sign-in: two messages that reach a direct chat
while it is closed count "2" on its row; once read there, a sign-out and a new
sign-in, which start from an empty store, bring the row back without a count."""

import time

from conftest import PROGRAM, control, seed_store, session_value, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS, open_chats, preview_of, rows
from test_first_screens import wait_screen
from test_live_chat import chat_text, settled_screenshot
from test_notes_stay import ACCOUNT, sign_in_again
from test_sign_out_media import sign_out

WORDS = ["Are you there?", "Coffee later?"]


def badge_of(run, chat_id):
    row = [r for r in rows(run) if r["id"] == chat_id]
    return row[0]["badge"] if row else None


def read_state_pulls(stand_in):
    return [r for r in stand_in.requests("chat_api", "/v1/me/read-state") if r["method"] == "GET"]


def test_messages_read_before_a_sign_out_stay_read_after_the_next_sign_in(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    seed_store(home, {"tavikaccountid_session": session_value(ACCOUNT, ACCOUNT)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    open_chats(run, made)
    dm = made["dms"][0]
    wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=30,
             what="a realtime session")
    ms = int(time.time() * 1000)
    for n, body in enumerate(WORDS, 1):
        control(stand_in, "POST", "/realtime/push-message", {"account": ACCOUNT, "message": {
            "channel_id": dm["chat_id"], "message_id": ((ms - SNOWFLAKE_EPOCH_MS) << 22) | n,
            "author_id": dm["peer"], "author_slug": "peer", "body": body}})
    wait_for(lambda: badge_of(run, dm["chat_id"]) == "2", timeout=20, what="two unread")

    run.session.find_element("css selector", f".chat-row[data-chat-id='{dm['chat_id']}']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: all(w in chat_text(run) for w in WORDS), timeout=20, what="both messages read")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: badge_of(run, dm["chat_id"]) == "", what="no count once read")
    run.session.find_element("css selector", f".chat-row[data-chat-id='{dm['chat_id']}']").click()
    wait_screen(run, "screen-chat")

    pulls = len(read_state_pulls(stand_in))
    sign_out(run)
    sign_in_again(run, stand_in)
    open_chats(run, made)
    wait_for(lambda: WORDS[-1] in (preview_of(run, dm["chat_id"]) or ""), timeout=30, what="the chat's last message")
    wait_for(lambda: len(read_state_pulls(stand_in)) > pulls, timeout=30, what="the read state pulled again")
    wait_for(lambda: badge_of(run, dm["chat_id"]) == "", timeout=10, what="no count after the new sign-in")
    settled_screenshot(run, "read-state-after-sign-in")
    assert run.close() == 0
