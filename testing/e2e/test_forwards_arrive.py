"""Forwards arrive: in the real program with the stand-in's demo account, a
message forwarded from one direct chat to another shows in the target's chat
list row and, once it opens, in its list with the line "Forwarded from" the
source chat, without a restart; a forwarded note names the notes channel and
the note's own id (what a recipient can open), or names nothing."""

import re

from conftest import control, wait_for
from test_chat_list import preview_of
from test_chat_list_actions import OWN, by_css
from test_forward_sheet import FORWARD_LINE, open_forward_sheet, signed_in_with_a_pinned_chat
from test_live_chat import chat_text, settled_screenshot
from test_message_menu import hold, shown
from test_own_notes_send import type_and_send

NOTE = "Note to pass on: the gate code is 4711"


def forwarded_bodies(stand_in):
    return [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
            if FORWARD_LINE.search(m["body"]) or m["body"].startswith(NOTE)]


def send_forward_to(run, chat_id):
    wait_for(lambda: shown(run, f"[data-forward-chat='{chat_id}']"), what=f"{chat_id} offered")
    by_css(run, f"[data-forward-chat='{chat_id}']").click()
    send = by_css(run, "[data-app-test='forward-send']")
    wait_for(lambda: send.text == "Forward (1)", what="one pick")
    send.click()
    wait_for(lambda: not shown(run, "[data-modal='forward']"), what="the sheet closed")


def test_a_forward_shows_in_its_chat_at_once_and_names_what_a_recipient_can_open(launch, stand_in):
    run, target, source = signed_in_with_a_pinned_chat(launch, stand_in)

    by_css(run, f".chat-row[data-chat-id='{source['chat_id']}']").click()
    run.wait_element("chat-composer-input")
    # Found in one query: the list may draw its rows again between two.
    message = wait_for(lambda: run.session.find_elements(
        "xpath", "//*[@data-server-msg-id][.//*[contains(text(), 'Hello from')]]"), timeout=30,
        what="a text message")[0]
    text = message.find_element("xpath", ".//*[contains(text(), 'Hello from')]").text
    open_forward_sheet(run, message)
    send_forward_to(run, target["chat_id"])
    copy = wait_for(lambda: forwarded_bodies(stand_in), timeout=20, what="the copy at the service")[0]
    assert FORWARD_LINE.search(copy["body"]).group(1) == source["chat_id"], copy

    by_css(run, "#chat-back").click()
    wait_for(lambda: text in (preview_of(run, target["chat_id"]) or ""), timeout=10,
             what="the copy in the target's row")
    settled_screenshot(run, "forwards-arrive-row")
    by_css(run, f".chat-row[data-chat-id='{target['chat_id']}']").click()
    run.wait_element("chat-composer-input")
    wait_for(lambda: text in chat_text(run) and "Forwarded from" in chat_text(run), timeout=10,
             what="the copy in the target's chat")
    forwarded = run.script("return [...document.querySelectorAll('#chat-messages-scroll [data-forwarded]')]"
                           ".map(e => e.textContent);")
    assert any(line.startswith("Forwarded from ") for line in forwarded), forwarded
    settled_screenshot(run, "forwards-arrive-chat")

    # A note, forwarded from the notes chat once the service holds it.
    by_css(run, "#chat-back").click()
    by_css(run, ".chat-row[data-chat-id='self']").click()
    run.wait_element("chat-composer-input")
    type_and_send(run, NOTE)
    notes = f"app-dm:{OWN}-{OWN}"
    note = wait_for(lambda: [m for m in control(stand_in, "GET", "/state/sent-messages")["messages"]
                             if m["channel_id"] == notes and m["body"] == NOTE], timeout=20,
                    what="the note at the service")[0]
    # Found in one query: the list may draw its rows again between two.
    text = wait_for(lambda: run.session.find_elements(
        "xpath", f"//*[@id='chat-messages-scroll']//*[@data-msg-id]//*[contains(text(), '{NOTE}')]"),
        what="the note's row")[0]
    hold(run, text, 800)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the note's menu")
    hold(run, by_css(run, "[data-menu-entry='forward']"), 50)
    wait_for(lambda: shown(run, "[data-modal='forward']"), what="the forward sheet")
    send_forward_to(run, target["chat_id"])
    copies = wait_for(lambda: [m for m in forwarded_bodies(stand_in)
                               if m["channel_id"] == target["chat_id"] and m["body"].startswith(NOTE)],
                      timeout=20, what="the note's copy at the service")
    line = FORWARD_LINE.search(copies[0]["body"])
    assert line is None or line.groups() == (notes, str(note["message_id"])), copies[0]["body"]
    assert not re.search(r"\[fwd:(self|home)\|", copies[0]["body"]), copies[0]["body"]
    settled_screenshot(run, "forwards-arrive-note")
    assert run.close() == 0
