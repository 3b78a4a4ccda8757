"""The own notes chat of the real program, opened from the Chats list: its
header switch moves between the notes and the System view and back, and
neither its chat options nor a note's menu offers anything aimed at oneself
(no call, contact, block, report or mention)."""

from conftest import PROGRAM, wait_for
from test_chat_header import menu_labels
from test_chat_list import open_chats, seeded
from test_first_screens import wait_screen
from test_message_menu import hold
from test_own_notes_send import NOTES, open_notes, rows_reading, type_and_send


def selected_pill(run):
    return run.script(
        "const pills = [...document.querySelectorAll('#self-pill-notes, #self-pill-system')];"
        "return pills.filter(p => p.style.color === 'white').map(p => p.textContent);")


def test_the_notes_switch_moves_between_the_notes_and_the_system_view(launch, home, stand_in):
    made = seeded(stand_in, home)
    run = launch(PROGRAM, env=stand_in.env)
    open_chats(run, made)
    run.session.find_element("css selector", ".chat-row[data-chat-id='self']").click()
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == "self"
    assert selected_pill(run) == ["Notes"]

    run.session.find_element("id", "self-pill-system").click()
    wait_for(lambda: selected_pill(run) == ["System"], what="the System view")
    run.screenshot("notes-chat-system-view")
    run.session.find_element("id", "self-pill-notes").click()
    wait_for(lambda: selected_pill(run) == ["Notes"], what="the notes again")
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-chat-list")
    assert run.close() == 0


def test_the_notes_menus_offer_nothing_aimed_at_oneself(launch, home, stand_in):
    made = seeded(stand_in, home)
    stand_in.put_state(f"history/{NOTES}", {"rows": []})
    run = launch(PROGRAM, env=stand_in.env)
    open_notes(run, made)

    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: menu_labels(run), what="the chat options")
    assert menu_labels(run) == ["Search", "Move to Auto Archive", "Download", "Mute push notifications"]
    run.screenshot("notes-chat-options")
    # A click beside the menu closes it.
    run.script("document.elementFromPoint(40, 600).click();")
    wait_for(lambda: not menu_labels(run), what="the chat options to close")

    type_and_send(run, "Seeds to order")
    rows = "#chat-messages-scroll [data-msg-id]"
    wait_for(lambda: rows_reading(run, "Seeds to order") == 1, what="the note")
    hold(run, run.session.find_elements("css selector", rows)[-1])
    entries = lambda: run.script(  # noqa: E731
        "return [...document.querySelectorAll('[data-menu-entry]')].map(e => e.dataset.menuEntry);")
    wait_for(lambda: "reply" in entries(), what="the message menu")
    assert "mention" not in entries() and "report" not in entries(), entries()
    assert "copy-text" in entries() and "save" in entries()
    run.screenshot("notes-message-menu")
    assert run.close() == 0
