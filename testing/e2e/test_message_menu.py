"""The long-press message menu in the real program, in a direct message: a
pointer held on a message opens the menu (its release closes nothing), a
quick reaction reaches the service and the stored list, "See who emoted"
lists the user, and Reply sends the next message as a reply to it."""

import json

from conftest import control, stored_values, wait_for
from selenium.webdriver.common.action_chains import ActionChains
from test_message_send import CHAT, open_direct_chat


def shown(run, selector):
    return run.session.find_elements("css selector", selector)


def hold(run, element, ms=600):
    """A real pointer press held on the element, then released where it was."""
    actions = ActionChains(run.session)
    actions.w3c_actions.pointer_action.move_to(element)
    actions.w3c_actions.pointer_action.pointer_down()
    actions.w3c_actions.pointer_action.pause(ms / 1000)
    actions.w3c_actions.pointer_action.pointer_up()
    actions.perform()


def open_menu(run):
    row = run.session.find_element("css selector", "[data-server-msg-id='1001']")
    hold(run, row)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the message menu")


def test_a_held_message_opens_its_menu_to_react_see_who_reacted_and_reply(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in)

    open_menu(run)
    assert shown(run, "[data-menu-entry='reply']")
    assert not shown(run, "[data-menu-entry='delete']"), "a direct chat offers no delete"
    wait_for(
        lambda: run.script(
            "const i = document.querySelector(\"[data-menu-reaction='1F44D'] img\");"
            "return !!i && i.complete && i.naturalWidth > 0;"
        ),
        what="the quick reaction pictures",
    )
    run.screenshot("message-menu-open")

    run.session.find_element("css selector", "[data-menu-reaction='1F44D']").click()
    wait_for(lambda: not shown(run, "[data-app-test='message-menu']"), what="the menu to close")
    posts = wait_for(
        lambda: [r for r in stand_in.requests("chat_api", "/v1/me/reactions") if r["method"] == "POST"],
        what="the reaction request",
    )
    assert json.loads(posts[0]["body_text"]) == {"chat_id": CHAT, "message_snowflake": 1001, "emoji": "👍"}
    thumbs = "👍".encode()
    wait_for(lambda: thumbs in stored_values(home).get("app.chat.my_reactions", b""), what="the stored reaction")
    wait_for(lambda: thumbs in stored_values(home).get(f"app.chat.messages.{CHAT}", b""), what="the stored chip")

    open_menu(run)
    run.session.find_element("css selector", "[data-menu-entry='who-emoted']").click()
    wait_for(lambda: shown(run, "[data-reactor='__self__']"), what="the user's row in the reactions sheet")
    assert run.script("return document.querySelector('[data-reactions-header]').textContent;") == "1 reaction"
    run.screenshot("message-menu-who-emoted")
    run.session.find_element("css selector", "[data-app-test='reactions-close']").click()
    wait_for(lambda: not shown(run, "[data-modal='reactions']"), what="the sheet to close")

    open_menu(run)
    run.session.find_element("css selector", "[data-menu-entry='reply']").click()
    wait_for(lambda: shown(run, "[data-app-test='reply-bar']"), what="the reply bar")
    assert run.script("return document.querySelector(\"[data-app-test='reply-bar-preview']\").textContent;") == (
        "Eight: Hello from Eight"
    )
    run.screenshot("message-menu-reply-bar")
    run.session.find_element("id", "chat-composer-input").send_keys("Agreed")
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], what="the reply")
    assert sent[0]["body"] == "Agreed"
    assert sent[0]["reply_to"] == 1001
    wait_for(lambda: not shown(run, "[data-app-test='reply-bar']"), what="the reply bar to go")
    assert run.close() == 0
