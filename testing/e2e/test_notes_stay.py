"""Own notes stay: five notes written in the notes chat and a reply to one of
them reach the service, which keeps them as the notes channel's history; after
a restart, and after a sign-out and a new sign-in that starts from an empty
store, every one of them shows again, in the notes chat and in Home, once."""

from conftest import PROGRAM, control, control_get, seed_store, session_value, wait_for
from test_chat_list import open_chats, pass_preparation
from test_first_screens import click_tab, wait_screen
from test_live_chat import settled_screenshot
from test_message_menu import hold
from test_own_notes_send import list_text, rows_reading, type_and_send
from test_sign_out_media import sign_out

ACCOUNT = "tavikaccountid1"  # the account the e-mail sign-in lands
NOTES = f"app-dm:{ACCOUNT}-{ACCOUNT}"
WRITTEN = [f"Note {n}: {what}" for n, what in enumerate(
    ("water the ferns", "call the bank", "book the train", "renew the passport", "buy stamps"), 1)]
REPLY = "Reply: the bank opens at nine"


def notes_at_service(stand_in):
    return [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"] if m["channel_id"] == NOTES]


def open_notes(run, made):
    open_chats(run, made)
    run.session.find_element("css selector", ".chat-row[data-chat-id='self']").click()
    wait_screen(run, "screen-chat")


def open_home(run):
    click_tab(run, 0)
    wait_screen(run, "screen-home-feed")


def every_note_once(run, where, quoted=2):
    """Every note shows once; the note replied to is also quoted by the reply's row (`quoted`
    rows read it) where the chat draws the reply."""
    wait_for(lambda: all(text in list_text(run) for text in WRITTEN + [REPLY]), timeout=30,
             what=f"every note in {where}")
    counts = {text: rows_reading(run, text) for text in WRITTEN + [REPLY]}
    assert counts == {**{text: 1 for text in WRITTEN}, WRITTEN[1]: quoted, REPLY: 1}, counts


def reply_to(run, text):
    row = ("return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
           ".find(r => r.textContent.includes(arguments[0])) || null;")
    hold(run, wait_for(lambda: run.script(row, text), what=f"the row of {text!r}"))
    wait_for(lambda: run.session.find_elements("css selector", "[data-menu-entry='reply']"), what="the message menu")
    run.session.find_element("css selector", "[data-menu-entry='reply']").click()
    wait_for(lambda: run.session.find_elements("css selector", "[data-app-test='reply-bar-preview']"),
             what="the reply bar")


def sign_in_again(run, stand_in, account=None, email="avery@tavik.test"):
    """The e-mail link once more: the newest attempt resolved as a session (of `account`, else of
    the stand-in's own)."""
    wait_screen(run, "screen-sign-in")
    if not run.script("return document.getElementById('login-agree').checked;"):
        run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys(email)
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code")
    attempt = control_get(stand_in, "state/sign-in/attempts")["attempts"][-1]
    stand_in.put_state(f"sign-in/attempts/{attempt['attempt_id']}",
                       {"status": "session", **({"tavikaccountid": account} if account else {})})
    wait_screen(run, "screen-home-feed")
    if run.session.find_elements("xpath", "//button[normalize-space()='I Agree']"):
        pass_preparation(run)


def test_notes_and_a_reply_stay_through_a_restart_and_a_second_sign_in(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    seed_store(home, {"tavikaccountid_session": session_value(ACCOUNT, ACCOUNT)})
    run = launch(PROGRAM, env=stand_in.env)
    open_notes(run, made)
    for text in WRITTEN:
        type_and_send(run, text)
    reply_to(run, WRITTEN[1])
    type_and_send(run, REPLY)
    sent = wait_for(lambda: (lambda n: n if len(n) == 6 else None)(notes_at_service(stand_in)), timeout=30,
                    what="six notes at the service")
    assert [m["body"] for m in sent] == WRITTEN + [REPLY]
    assert sent[-1]["reply_to"] == sent[1]["message_id"], sent[-1]
    every_note_once(run, "the notes chat")
    settled_screenshot(run, "notes-stay-written")
    assert run.close() == 0

    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    every_note_once(run, "Home after the restart", quoted=1)
    open_notes(run, made)
    every_note_once(run, "the notes chat after the restart")
    settled_screenshot(run, "notes-stay-after-restart")

    sign_out(run)
    sign_in_again(run, stand_in)
    every_note_once(run, "Home after a new sign-in", quoted=1)
    settled_screenshot(run, "notes-stay-home-after-sign-in")
    open_notes(run, made)
    every_note_once(run, "the notes chat after a new sign-in", quoted=1)
    settled_screenshot(run, "notes-stay-notes-after-sign-in")
    assert len(notes_at_service(stand_in)) == 6, "each note was sent once"
    assert run.close() == 0
