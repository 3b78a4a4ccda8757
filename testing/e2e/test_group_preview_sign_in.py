"""A group's row in the chat list after a sign-out and a sign-in, in the real
program on the stand-in's demo account with its groups' history: the user's
own line in Garden Club's #general, newer than every other chat's last
message, is still the row's preview after the device forgot everything
(the session's Ready names each group's last message), and the group sorts
first after the notes."""

from conftest import control_get, wait_for
from test_archive_import import sign_out
from test_chat_list import open_chats, pass_preparation
from test_first_screens import wait_screen
from test_saved_and_pinned import at_general_with_history

LINE = "Tomatoes are in, come and pick some"


def previews(run):
    return run.script(
        "return Array.from(document.querySelectorAll('#chat-list-rows .chat-row')).map(r => [r.dataset.chatId,"
        " (r.querySelector('.chat-row-preview') || {}).textContent || '']);")


def garden_row(run):
    return next((p for i, p in previews(run) if i == "grp-garden"), None)


def sign_in_again(run, stand_in):
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys("avery@tavik.test")
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code")
    attempt = control_get(stand_in, "state/sign-in/attempts")["attempts"][-1]
    stand_in.put_state(f"sign-in/attempts/{attempt['attempt_id']}", {"status": "session"})
    wait_screen(run, "screen-home-feed")
    pass_preparation(run)


def test_the_own_newest_group_line_is_the_rows_preview_after_signing_in_again(launch, stand_in):
    run, made = at_general_with_history(launch, stand_in)
    box = run.session.find_element("id", "chat-composer-input")
    box.send_keys(LINE)
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    wait_for(lambda: [m for m in control_get(stand_in, "state/sent-messages")["messages"] if m["body"] == LINE],
             timeout=20, what="the service holding the line")

    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-channel-select")
    run.session.find_element("css selector", "#screen-channel-select .rail-back").click()
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: LINE in (garden_row(run) or ""), timeout=20, what="the own line as the garden's preview")
    sign_out(run)
    sign_in_again(run, stand_in)
    open_chats(run, made)
    wait_for(lambda: LINE in (garden_row(run) or ""), timeout=30, what="the own line as the garden's preview")
    run.screenshot("group-preview-after-sign-in")
    order = [i for i, _ in previews(run)]
    assert order[:2] == ["self", "grp-garden"], previews(run)
    assert "Seeds, soil and swaps." not in garden_row(run)
