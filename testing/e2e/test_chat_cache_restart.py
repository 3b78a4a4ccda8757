"""The chat caches reach the store through the loop the wiring starts: a chat
list saved just before a normal exit is there after a restart with the same
data folder."""

from conftest import FIXTURE


def start_app(launch):
    run = launch(FIXTURE, "--app")
    run.wait_text("store-ready", "ready")
    return run


def test_a_chat_list_saved_before_exit_is_read_after_a_restart(launch):
    first = start_app(launch)
    first.session.find_element("id", "read-chat-list").click()
    first.wait_text("chat-list-read", "none")
    first.session.find_element("id", "save-chat-list").click()
    # At once, before any flush round: the exit's flush writes it.
    assert first.close() == 0

    second = start_app(launch)
    second.session.find_element("id", "read-chat-list").click()
    second.wait_text("chat-list-read", "kept across a restart")
    assert second.close() == 0
