"""Answers to one account's requests that the service holds back across its
Log Out and the next account's sign-in land nothing in the next account's
store, in the real program: the first account's contact is never in the
second one's profile cache, however late the answers come."""

import time

from conftest import PROGRAM, control, seed_store, session_value, stored_values, wait_for
from test_archive_import import sign_in_by_mailed_link, sign_out
from test_chat_list import message_frame
from test_first_screens import wait_screen
from test_friend_graph import a_session_open, token_of

A = "tavikaccountid5"
B = "tavikaccountid6"
PEER = "tavikaccountid8"
HOLD_S = 9
LOOKUP = "/v1/accounts/by-tavikaccountids"


def peer_profile_keys(home):
    """The profile-cache keys of the store that name the first account's contact."""
    return [key for key in stored_values(home)
            if key.startswith("app.chat.profile_cache") and (PEER in key or "drew" in key.lower())]


def test_answers_held_across_a_log_out_land_nothing_in_the_next_accounts_store(launch, home, stand_in):
    stand_in.put_state(f"me/{A}", {"tavikaccountid": A, "username": "ana", "display_name": "Ana",
                                   "phone": "+6581234567"})
    stand_in.put_state(f"me/{B}", {"tavikaccountid": B, "username": "bea", "display_name": "Bea",
                                   "phone": "+6581234568"})
    stand_in.put_state(f"me/{PEER}", {"tavikaccountid": PEER, "username": "drew", "display_name": "Drew Lane"})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: a_session_open(stand_in), timeout=20, what="the first account's realtime session")

    # A message from someone the first account has no profile of: the
    # program asks the service who it is, and the service holds the answer.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": LOOKUP, "action": "delay",
                        "delay_ms": HOLD_S * 1000})
    frame = message_frame(f"app-dm:{A}-{PEER}", PEER, "are you coming to the pier?", 1)
    frame["message"]["authorSlug"] = ""
    control(stand_in, "POST", "/realtime/send", {"frames": [frame]})
    wait_for(lambda: stand_in.requests("chat_api", LOOKUP), timeout=20, what="the sender's profile asked for")
    asked_at = time.monotonic()
    run.screenshot("session-end-answers-first-account")
    control(stand_in, "DELETE", "/faults")  # what the next account asks is answered at once

    sign_out(run)
    sign_in_by_mailed_link(run, stand_in, B, "bea@tavik.test")
    assert time.monotonic() - asked_at < HOLD_S, "the second account signed in while the answers were held"
    # The held answers come, and whatever the first account's lookups would
    # do next (ask again two seconds later) has had its time.
    time.sleep(max(0.0, asked_at + HOLD_S + 6 - time.monotonic()))
    run.screenshot("session-end-answers-second-account")
    assert not peer_profile_keys(home)
    assert run.close() == 0
    assert not peer_profile_keys(home)
