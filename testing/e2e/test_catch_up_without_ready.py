"""Two programs on one stand-in that sends no Ready frame, Avery's link to the chat API through
the test's own relay. Avery is cut off for 30 s with her chat with Drew open; meanwhile Drew
writes to her, the service edits and deletes two of his earlier messages, and Blake writes to her
in another chat. Within 5 s of her realtime channel's reconnect the open chat shows all three
changes, and back on the chat list both chats' rows show the messages she missed: the client
pulls what a Ready frame would have started once none came."""

import time

from conftest import control, wait_for
from test_chat_list import SNOWFLAKE_EPOCH_MS
from test_first_screens import wait_screen
from test_live_chat import chat_text, settled_screenshot
from test_live_reader import row_text
from test_own_notes_send import type_and_send
from test_two_programs_bad_link import DELETED, realtime_open, relayed, sent_messages
from test_two_programs_call import AVERY, DREW

OUTAGE_S = 30
BLAKE = "tavikaccountid9001"
BLAKE_CHAT = f"app-dm:{AVERY}-{BLAKE}"
FROM_DREW = "Drew: written while you were cut off"
FROM_BLAKE = "Blake: are you there?"


def test_without_a_ready_frame_what_came_during_an_outage_shows_after_the_reconnect(
        launch, stand_in, home, tmp_path):
    relay, avery, drew, chat = relayed(stand_in, tmp_path, launch, home)
    run = avery.run
    try:
        for body in ("Drew: this one gets edited", "Drew: this one gets deleted"):
            type_and_send(drew.run, body)
        wait_for(lambda: "this one gets deleted" in chat_text(run), timeout=30, what="Drew's two in Avery's chat")
        ids = {m["body"]: m["message_id"] for m in sent_messages(stand_in, DREW, chat)}

        control(stand_in, "PUT", "/realtime/ready", {"ready": None})
        relay.cut()
        cut_at = time.monotonic()
        wait_for(lambda: not realtime_open(stand_in, AVERY), timeout=10, what="Avery's session ended")
        type_and_send(drew.run, FROM_DREW)
        wait_for(lambda: [m for m in sent_messages(stand_in, DREW, chat) if m["body"] == FROM_DREW], timeout=30,
                 what="Drew's message at the service")
        control(stand_in, "PATCH", f"/state/history/{chat}/rows/{ids['Drew: this one gets edited']}",
                {"body": "Drew: edited while you were away", "edited_at": "2026-12-25T12:00:00Z"})
        control(stand_in, "PATCH", f"/state/history/{chat}/rows/{ids['Drew: this one gets deleted']}",
                {"deleted_at": "2026-12-25T12:00:00Z"})
        pushed = control(stand_in, "POST", "/realtime/push-message", {"account": AVERY, "message": {
            "channel_id": BLAKE_CHAT, "message_id": ((int(time.time() * 1000) - SNOWFLAKE_EPOCH_MS) << 22) | 5,
            "author_id": BLAKE, "author_slug": "blake", "body": FROM_BLAKE}})
        assert not pushed["sessions"], "Avery had a session open during the outage"
        assert FROM_DREW not in chat_text(run)
        # The outage lasts its whole length: the back-off grows as it would.
        time.sleep(max(0.0, cut_at + OUTAGE_S - time.monotonic()))

        relay.mend()
        # The back-off may have reached 30 s (45 s with its random factor).
        reopened = wait_for(lambda: realtime_open(stand_in, AVERY) and time.monotonic(), timeout=75, interval=0.05,
                            what="Avery's realtime session again")

        def caught_up():
            text = chat_text(run)
            return (FROM_DREW in text and "edited while you were away" in text and DELETED in text
                    and "this one gets deleted" not in text)

        wait_for(caught_up, timeout=20, interval=0.1, what="the message, the edit and the delete in the open chat")
        took = time.monotonic() - reopened
        assert took <= 5, f"the open chat caught up {took:.1f} s after the reconnect"
        settled_screenshot(run, "no-ready-caught-up-chat")

        run.session.find_element("css selector", "#chat-back").click()
        wait_screen(run, "screen-chat-list")
        # What the rows show is in the store already: they show it as the list appears.
        wait_for(lambda: FROM_DREW in row_text(run, chat) and FROM_BLAKE in row_text(run, BLAKE_CHAT), timeout=5,
                 interval=0.1, what="both chats' rows with what came during the outage")
        settled_screenshot(run, "no-ready-caught-up-list")
    finally:
        relay.close()
