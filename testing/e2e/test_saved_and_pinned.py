"""What Saved Messages and the Pinned tab say of a group's message, in the
real program on the stand-in's Garden Club #general with its history: a
message saved by its long-press menu is listed under the group's name with
its text (the service fills in the saved entry from the message it holds),
and the channel's pinned message shows its age and its text."""

from conftest import PROGRAM, control, wait_for
from test_channel_select import open_garden
from test_chat_list import sign_in_by_mail
from test_group_panel import open_channel, panel_back_to_chat_list
from test_message_menu import hold, shown

OWN = "tavikaccountid1"
SAVED_TEXT = "Anyone up for Saturday?"
PIN_TEXT = "Seed swap this Saturday at ten, bring labelled packets."


def row_with_text(run, text):
    return run.script(
        "return Array.from(document.querySelectorAll('[data-server-msg-id]'))"
        ".find(r => r.textContent.includes(arguments[0])) || null;", text)


def at_general_with_history(launch, stand_in):
    """The demo account, its groups' channels holding their history, signed in by e-mail and in
    Garden Club's #general: the run and the seeded account."""
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN, {"group_history": True})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    open_channel(run, "general")
    return run, made


def test_a_saved_group_message_and_the_pinned_one_read_as_what_they_say(launch, stand_in):
    run, _ = at_general_with_history(launch, stand_in)
    wait_for(lambda: row_with_text(run, SAVED_TEXT) and row_with_text(run, PIN_TEXT), timeout=30,
             what="the channel's history")

    # Save Message on Drew's line: the saved entry names the group and shows the text.
    hold(run, row_with_text(run, SAVED_TEXT))
    wait_for(lambda: shown(run, "[data-menu-entry='save']"), what="the message menu")
    run.session.find_element("css selector", "[data-menu-entry='save']").click()
    wait_for(lambda: stand_in.requests("chat_api", "/v1/me/saved"), what="the save request")
    wait_for(lambda: not shown(run, "[data-app-test='message-menu']"), what="the menu to close")

    # The Pinned tab: the pin's age and its message's text.
    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: shown(run, "#chat-option-search"), what="the chat options")
    run.session.find_element("css selector", "#chat-option-search").click()
    wait_for(lambda: shown(run, "[data-app-test='info-tab'][data-tab='Pinned']"), timeout=20, what="the panel's tabs")
    run.session.find_element("css selector", "[data-app-test='info-tab'][data-tab='Pinned']").click()
    pinned = wait_for(lambda: run.script(
        "const t = document.querySelector(\"[data-app-test='pinned-tab']\");"
        "return t ? Array.from(t.children).map(r => Array.from(r.children).map(l => l.textContent)) : null;"),
        timeout=20, what="the pinned tab")
    run.screenshot("pinned-tab-text")
    assert pinned == [["1 day ago", PIN_TEXT]]
    panel_back_to_chat_list(run)

    run.session.find_element("css selector", "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.wait_element("chat-list-view-menu")
    run.session.find_element("id", "chat-list-view-saved").click()
    items = wait_for(lambda: (lambda i: i if len(i) == 2 else None)(run.script(
        "return Array.from(document.querySelectorAll('.chat-list-saved-item')).map(e => e.innerText);")),
        timeout=20, what="both saved messages")
    run.screenshot("saved-group-message")
    saved = [i for i in items if "Garden Club" in i]
    assert saved and SAVED_TEXT in saved[0], items
    assert "Hello from Casey" in " ".join(items)
