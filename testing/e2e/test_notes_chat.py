"""The own notes chat of the real program, opened from the Chats list: its
header switch moves between the notes and the System view and back."""

from conftest import PROGRAM, wait_for
from test_chat_list import open_chats, seeded
from test_first_screens import wait_screen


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
