"""The contact card in the real program against the stand-in's demo account:
Chats, a direct chat row's avatar, "Add Friend" with the "Work" tag sends
the request, which the stand-in holds until B accepts it with B's own bearer;
the realtime frame turns the button into "Already Friend". A private note
written on the card is still there after a restart."""

import ssl
import urllib.request

from conftest import PROGRAM, control, control_get, proto_record, seed_store, session_value, wait_for
from test_chat_list import jwt_for, open_chats
from test_first_screens import click_tab, wait_screen
from test_friend_graph import token_of

OWN = "tavikaccountid5"
NOTE = "Met at the allotment, likes plums"


def as_account(stand_in, token, path, fields):
    """A protobuf POST on the chat API with another account's bearer; the status."""
    context = ssl.create_default_context(cafile=stand_in.info["ca_file"])
    request = urllib.request.Request(
        f"https://{stand_in.info['chat_api']}{path}",
        data=proto_record(fields),
        headers={"Authorization": f"Bearer {token}", "Content-Type": "application/x-protobuf"},
        method="POST",
    )
    with urllib.request.urlopen(request, timeout=5, context=context) as answer:
        return answer.status


def text_of(run, element_id):
    return run.script("const e = document.getElementById(arguments[0]); return e ? e.textContent : null;", element_id)


def click(run, element_id):
    wait_for(lambda: text_of(run, element_id) is not None, what=f"#{element_id}")
    run.session.find_element("id", element_id).click()


def open_card(run, made, peer):
    open_chats(run, made)
    chat_id = next(d["chat_id"] for d in made["dms"] if d["peer"] == peer)
    run.session.find_element("css selector", f'[data-chat-id="{chat_id}"] .chat-row-avatar').click()
    wait_screen(run, "screen-contact-card")


def friend_request_posts(stand_in):
    return [r for r in control_get(stand_in, "requests?service=chat_api")["requests"]
            if r["path"] == "/v1/friend-requests" and r["method"] == "POST"]


def test_add_friend_accept_and_a_note_that_survives_a_restart(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})
    peer = made["dms"][0]["peer"]
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    open_card(run, made, peer)
    assert run.script("return document.getElementById('screen-contact-card').dataset.context;") == "the Chats list"

    wait_for(lambda: text_of(run, "contact-card-relationship") == "Add Friend", what="Add Friend")
    click(run, "contact-card-relationship")
    click(run, "addfriend-tag-Work")
    click(run, "contact-tag-go")
    wait_for(lambda: friend_request_posts(stand_in), what="the friend request")
    wait_for(lambda: text_of(run, "contact-card-relationship") == "Awaiting Acceptance", what="Awaiting Acceptance")
    run.screenshot("contact-card-awaiting-acceptance")

    # B accepts: the stand-in held the request (an accept without one is refused).
    assert as_account(stand_in, token_of(peer), "/v1/friendships/action", {1: "accept", 3: OWN}) == 200
    wait_for(lambda: text_of(run, "contact-card-relationship") == "Already Friend", timeout=20, what="Already Friend")
    wait_for(lambda: text_of(run, "friend-status-chips") is not None, what="the friend status chips")

    click(run, "contact-note-pencil")
    run.session.find_element("id", "contact-note-input").send_keys(NOTE)
    click(run, "contact-note-save")
    wait_for(lambda: text_of(run, "contact-note-text") == NOTE, what="the saved note")
    run.screenshot("contact-card-friend-with-note")
    assert run.close() == 0

    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    open_card(run, made, peer)
    wait_for(lambda: text_of(run, "contact-note-text") == NOTE, what="the note after the restart")
    run.screenshot("contact-card-note-after-restart")
    assert run.close() == 0
