"""The in-call surface in the real program: a video call placed from a direct
chat fills the window with its header, grid and bottom bar ("Ringing", "2 of
2", the participants sheet); the chevron shrinks it into the mini window,
which a real pointer drags by its strip while the grid's video elements stay
mounted; "Back" restores it, and "Click here to end call" ends the call."""

from conftest import PROGRAM, click_settled, control, wait_for
from selenium.webdriver.common.action_chains import ActionChains
from test_call_engine import relayed_offers
from test_chat_header import menu_labels
from test_chat_list import open_chats, sign_in_by_mail
from test_first_screens import wait_screen
from test_group_panel import open_channel
from test_live_chat import open_dm, settled_screenshot

ACCOUNT = "tavikaccountid1"


def by_test(run, name):
    return run.session.find_elements("css selector", f"[data-app-test='{name}']")


def text_of(run, name):
    return run.read(f"const el = document.querySelector(\"[data-app-test='{name}']\");"
                      " return el ? el.textContent : null;")


def root_box(run):
    return run.read(
        "const el = document.getElementById('call-pip-root');"
        " if (!el) return null; const r = el.getBoundingClientRect();"
        " return {x: r.x, y: r.y, w: r.width, h: r.height, form: el.dataset.callForm};")


def drag_mini_window(run, dx, dy, steps=5):
    """Drags the mini window by its strip with a real pointer, at a hand's pace."""
    strip = by_test(run, "call-drag-strip")[0]
    actions = ActionChains(run.session)
    actions.w3c_actions.pointer_action.move_to(strip)
    actions.w3c_actions.pointer_action.pointer_down()
    # The capture layer is up before the pointer moves.
    actions.w3c_actions.pointer_action.pause(0.3)
    for _ in range(steps):
        actions.w3c_actions.pointer_action.move_by(dx // steps, dy // steps)
        actions.w3c_actions.pointer_action.pause(0.05)
    actions.w3c_actions.pointer_action.pause(0.3)
    actions.w3c_actions.pointer_action.pointer_up()
    actions.perform()


def test_the_call_surface_shrinks_drags_restores_and_ends(launch, stand_in):
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    dm = list(reversed(made["dms"]))[0]

    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_dm(run, made, dm)
    run.session.find_element("css selector", "#chat-options-gear").click()
    wait_for(lambda: "Video Call" in menu_labels(run), what="the chat options")
    run.session.find_element("css selector", "#chat-option-video-call").click()

    wait_for(lambda: root_box(run), timeout=30, what="the in-call surface")
    wait_for(lambda: relayed_offers(stand_in), timeout=30, what="the offer relayed to the peer")
    assert text_of(run, "call-mode-label") == "1-on-1 video call"
    assert text_of(run, "call-people") == "2 of 2"
    wait_for(lambda: (text_of(run, "call-timer") or "").startswith("Ringing 00:0"), what="the ringing timer")
    whole = root_box(run)
    size = run.script("return [window.innerWidth, window.innerHeight];")
    assert whole["form"] == "whole" and (whole["w"], whole["h"]) == tuple(size), (whole, size)
    videos = run.script("return [...document.querySelectorAll('#call-grid-box video')].map(v => v.id);")
    assert videos == ["app-local-video", "app-remote-video"], videos
    settled_screenshot(run, "in-call-ringing")

    by_test(run, "call-people")[0].click()
    wait_for(lambda: text_of(run, "call-sheet-title") == "In this call \u00b7 2 of 2", what="the sheet")
    settled_screenshot(run, "in-call-sheet")
    by_test(run, "call-sheet-layer")[0].click()
    wait_for(lambda: not by_test(run, "call-sheet"), what="the sheet closed")

    # Shrink, then drag the strip 60 px left and 100 px down.
    run.script("document.getElementById('app-remote-video').dataset.marker = 'kept';")
    by_test(run, "call-minimize")[0].click()
    wait_for(lambda: (root_box(run) or {}).get("form") == "mini", what="the mini window")
    mini = root_box(run)
    assert (mini["w"], mini["h"]) == (104, 52), mini
    assert mini["x"] + mini["w"] == size[0] - 10, mini
    drag_mini_window(run, -60, 100)
    wait_for(lambda: abs(root_box(run)["y"] - (mini["y"] + 100)) < 1.5, what="the window dragged down")
    moved = root_box(run)
    assert abs((moved["x"] + moved["w"]) - (size[0] - 70)) < 1.5, (mini, moved)
    assert not by_test(run, "call-window-drag-layer"), "the capture layer goes with the pointer"
    # The rest of the client takes clicks beside the mini window.
    assert run.script("return document.elementFromPoint(20, 400).closest('#call-pip-root') === null;")
    settled_screenshot(run, "in-call-minimized-dragged")

    by_test(run, "call-mini-back")[0].click()
    wait_for(lambda: (root_box(run) or {}).get("form") == "whole", what="the surface restored")
    assert run.script("return document.getElementById('app-remote-video').dataset.marker;") == "kept"

    by_test(run, "call-end")[0].click()
    wait_for(lambda: root_box(run) is None, timeout=20, what="the surface gone")
    wait_for(lambda: control(stand_in, "GET", "/state/calls")["ends"], timeout=20, what="the end request")
    settled_screenshot(run, "in-call-ended")
    assert run.close() == 0


GARDEN = "grp-garden"


def test_a_group_call_connects_through_the_relay_and_takes_the_top_of_the_window(launch, stand_in):
    control(stand_in, "PUT", "/state/calls", {"reset": True})
    made = control(stand_in, "PUT", f"/state/demo-account/{ACCOUNT}")
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']").click()
    wait_screen(run, "screen-channel-select")
    open_channel(run, "general")
    click_settled(run, run.session.find_element("css selector", "#chat-options-gear"))
    wait_for(lambda: run.has_element("chat-option-call"), what="the chat options")
    click_settled(run, run.session.find_element("id", "chat-option-call"))

    wait_for(lambda: root_box(run), timeout=30, what="the in-call surface")
    assert text_of(run, "call-mode-label") == "group call"
    box = root_box(run)
    size = run.script("return [window.innerWidth, window.innerHeight];")
    assert box["form"] == "group" and box["y"] == 0 and abs(box["h"] - 0.58 * size[1]) < 1, (box, size)
    # The relay room answers the offer and the call connects.
    wait_for(lambda: (text_of(run, "call-timer") or "").startswith("In call "), timeout=30,
             what="the call connected through the relay")
    relay = control(stand_in, "GET", "/state/calls/relay")
    assert list(relay["rooms"].values()) == [[ACCOUNT]], relay
    assert text_of(run, "call-people") == "1 of 16"
    settled_screenshot(run, "in-call-group-relay")

    by_test(run, "call-end")[0].click()
    wait_for(lambda: root_box(run) is None, timeout=20, what="the surface gone")
    wait_for(lambda: not control(stand_in, "GET", "/state/calls/relay")["rooms"], timeout=20,
             what="the relay room left")
    assert run.close() == 0
