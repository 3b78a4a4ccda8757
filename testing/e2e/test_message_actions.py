"""The message menu's actions in the real program: as the demo account, the
owner of Garden Club, in #general on a member's message: Pin and Save reach
the service, Mute opens its dialog and posts the chosen duration with an
audit line in the chat, and Delete leaves the placeholder; in a direct chat
Copy Text reaches the desktop clipboard."""

import json
import subprocess

from conftest import PROGRAM, control, wait_for
from test_channel_select import open_garden
from test_chat_list import sign_in_by_mail
from test_first_screens import wait_screen
from test_message_menu import hold, shown
from test_message_send import open_direct_chat

MEMBER = "tavikaccountid9003"  # Drew Lane, a member of the demo account's groups


def general_channel() -> str:
    return f"{1:08x}-0000-4000-8000-{sum(map(ord, 'grp-garden')):012x}"


def menu_on(run, server_id):
    row = run.session.find_element("css selector", f"[data-server-msg-id='{server_id}']")
    hold(run, row)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the message menu")


def tap(run, entry):
    run.session.find_element("css selector", f"[data-menu-entry='{entry}']").click()


def page_text(run):
    return run.script("return document.getElementById('screen-chat').textContent;")


def test_pin_save_mute_and_delete_a_members_message_in_a_group_channel(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    channel = general_channel()
    stand_in.put_state(f"history/{channel}", {"rows": [
        {"message_id": 7001, "author_id": MEMBER, "body": "Anyone swapping basil?"},
        {"message_id": 7002, "author_id": MEMBER, "body": "Bring tomato seeds on Sunday"},
    ]})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    wait_screen(run, "screen-home-feed")
    open_garden(run, made)
    wait_for(lambda: run.script(
        "return document.querySelector(\".channel-row[data-channel='general']\") !== null;"), timeout=30,
        what="the general channel")
    run.session.find_element("css selector", ".channel-row[data-channel='general']").click()
    wait_screen(run, "screen-chat")
    wait_for(lambda: shown(run, "[data-server-msg-id='7002']"), timeout=30, what="the member's message")

    menu_on(run, 7002)
    tap(run, "pin")
    pins = wait_for(lambda: stand_in.requests("chat_api", "/v1/messages/pin"), what="the pin request")
    assert pins[0]["method"] == "POST"
    wait_for(lambda: not shown(run, "[data-app-test='message-menu']"), what="the menu to close")

    menu_on(run, 7002)
    tap(run, "save")
    saves = wait_for(lambda: [r for r in stand_in.requests("chat_api", "/v1/me/saved") if r["method"] == "POST"],
                     what="the save request")
    assert saves
    saved = wait_for(lambda: control(stand_in, "GET", "/state/saved")["saved"], what="the saved entry")
    assert any(s["message_id"] == 7002 and s["channel_id"] == channel for s in saved)

    menu_on(run, 7002)
    tap(run, "mute")
    wait_for(lambda: shown(run, "[data-app-test='mute-dialog']"), what="the mute dialog")
    run.session.find_element("css selector", "[data-app-test='mute-pill-1 week']").click()
    wait_for(lambda: run.script(
        "return document.querySelector(\"[data-app-test='mute-confirm']\").textContent;") == "Mute for 1 week",
        what="the week chosen")
    run.screenshot("message-actions-mute-dialog")
    run.session.find_element("css selector", "[data-app-test='mute-confirm']").click()
    mutes = wait_for(lambda: stand_in.requests("chat_api", f"/v1/groups/grp-garden/members/{MEMBER}/mute"),
                     what="the mute request")
    assert json.loads(mutes[0]["body_text"]) == {"duration_ms": 604800000}
    wait_for(lambda: " for 1 week (auto-expires)." in page_text(run), what="the audit line")
    run.screenshot("message-actions-muted")

    menu_on(run, 7001)
    tap(run, "delete")
    wait_for(lambda: "This message has been deleted" in page_text(run), what="the placeholder")
    deletes = wait_for(lambda: stand_in.requests("chat_api", "/v1/messages/7001/delete"), what="the delete")
    assert deletes[0]["method"] == "POST"
    assert "Anyone swapping basil?" not in page_text(run)
    run.screenshot("message-actions-deleted")
    assert run.close() == 0


def test_copy_text_reaches_the_desktop_clipboard(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in)
    menu_on(run, 1001)
    tap(run, "copy-text")
    wait_for(lambda: not shown(run, "[data-app-test='message-menu']"), what="the menu to close")

    def clipboard():
        answer = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True,
                                timeout=5)
        return answer.stdout if answer.returncode == 0 else None

    wait_for(lambda: clipboard() == "Hello from Eight", what="the copied text")
    assert run.close() == 0
