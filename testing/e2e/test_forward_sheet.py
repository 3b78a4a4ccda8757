"""Forwarding in the real program with the stand-in's demo account: a direct
chat and Garden Club are pinned from the chat list's row menu; in another
direct chat a held message's menu opens the forward sheet, Garden Club
expands into its channels, #general and the pinned chat are picked, and
"Forward (2)" sends both copies with one toast. A second forward, whose
first copy the service refuses, names the refused chat in the dialog."""

import re

from conftest import PROGRAM, control, wait_for
from test_chat_list import open_chats, sign_in_by_mail
from test_chat_list_actions import OWN, by_css, pinned_ids
from test_message_menu import hold, shown

FORWARD_LINE = re.compile(r"\n\[fwd:([^|\]]+)\|(-?\d+)\]$")


def pin(run, chat_id):
    # The row menu by a long press, not a secondary click: WebKitGTK's automation
    # releases a secondary button as the primary one, so the page goes on
    # seeing the secondary button held, and every later press is a chord
    # that fires no pointerdown (no long press on a message after it).
    hold(run, by_css(run, f".chat-row[data-chat-id='{chat_id}']"), 700)
    run.wait_element("row-action-header")
    run.session.find_element("id", "row-action-pin").click()
    wait_for(lambda: chat_id in pinned_ids(run), what=f"{chat_id} pinned")


def open_forward_sheet(run, message):
    # A press on a row that moves under the pointer is no long press: wait for
    # the list to rest.
    last = [None]

    def resting():
        now, before = message.rect["y"], last[0]
        last[0] = now
        return before is not None and now == before
    wait_for(resting, interval=0.4, what="the list at rest")
    hold(run, message.find_element("xpath", ".//*[contains(text(), 'Hello from')]"), 800)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the message menu")
    hold(run, by_css(run, "[data-menu-entry='forward']"), 50)
    wait_for(lambda: shown(run, "[data-modal='forward']"), what="the forward sheet")


def signed_in_with_a_pinned_chat(launch, stand_in):
    """The demo account signed in on its chat list, its newest direct chat pinned; answers the
    program, that chat and the next newest."""
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    dms = list(reversed(made["dms"]))
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    pin(run, dms[0]["chat_id"])
    return run, dms[0], dms[1]


def test_a_message_forwarded_to_a_pinned_channel_and_a_pinned_chat(launch, stand_in):
    run, pinned_dm, source = signed_in_with_a_pinned_chat(launch, stand_in)
    pin(run, "grp-garden")

    by_css(run, f".chat-row[data-chat-id='{source['chat_id']}']").click()
    run.wait_element("chat-composer-input")
    wait_for(lambda: shown(run, "[data-server-msg-id]"), timeout=30, what="the chat's messages")
    wait_for(lambda: [m for m in shown(run, "[data-server-msg-id]") if "Hello from" in m.text], timeout=30,
             what="a text message")
    message = [m for m in shown(run, "[data-server-msg-id]") if "Hello from" in m.text][0]
    message_id = message.get_attribute("data-server-msg-id")
    open_forward_sheet(run, message)
    wait_for(lambda: shown(run, "[data-forward-chat='grp-garden']"), what="the pinned group")
    offered = [r.get_attribute("data-forward-chat") for r in shown(run, "[data-forward-chat]")]
    assert offered.index("self") < offered.index("grp-garden") < offered.index(pinned_dm["chat_id"])
    assert source["chat_id"] not in offered
    run.screenshot("forward-sheet-open")

    by_css(run, "[data-forward-chat='grp-garden']").click()
    wait_for(lambda: shown(run, "[data-forward-channel='general']"), timeout=30, what="Garden Club's channels")
    by_css(run, "[data-forward-channel='general']").click()
    by_css(run, f"[data-forward-chat='{pinned_dm['chat_id']}']").click()
    send = by_css(run, "[data-app-test='forward-send']")
    wait_for(lambda: send.text == "Forward (2)", what="two picks")
    run.screenshot("forward-sheet-picked")

    run.script("""
        window.__forward_toasts = [];
        new MutationObserver((records) => {
          for (const r of records) for (const n of r.addedNodes) window.__forward_toasts.push(n.textContent);
        }).observe(document.getElementById('app-frame'), {childList: true});
    """)
    send.click()
    wait_for(lambda: "Forwarded to 2 chats" in run.script("return window.__forward_toasts;"), what="the toast")
    assert not shown(run, "[data-modal='forward']")
    run.screenshot("forward-sent")

    def forwarded():
        sent = control(stand_in, "GET", "/state/sent-messages")["messages"]
        return [m for m in sent if FORWARD_LINE.search(m["body"])]
    copies = wait_for(lambda: len(forwarded()) == 2 and forwarded(), what="two forwarded bodies")
    for m in copies:
        origin, mid = FORWARD_LINE.search(m["body"]).groups()
        assert origin == source["chat_id"]
        assert mid == message_id

    # Again, to #seed-swap and the pinned chat, where the service refuses the
    # first copy: the other is sent, and the dialog names the refused chat.
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": "/v1/messages", "count": 1,
                        "status": 403, "body": {"error": "member_muted", "message": "Muted."}})
    open_forward_sheet(run, message)
    if not shown(run, "[data-forward-channel='seed-swap']"):
        by_css(run, "[data-forward-chat='grp-garden']").click()
    wait_for(lambda: shown(run, "[data-forward-channel='seed-swap']"), what="Garden Club's channels")
    by_css(run, "[data-forward-channel='seed-swap']").click()
    by_css(run, f"[data-forward-chat='{pinned_dm['chat_id']}']").click()
    by_css(run, "[data-app-test='forward-send']").click()
    notice = wait_for(lambda: shown(run, "[data-modal='forward-notice']"), what="the refusal dialog")[0]
    assert "Couldn\u2019t forward \u2014 you're muted in Garden Club #seed-swap" in notice.text
    assert "Forwarded to 1" in run.script("return window.__forward_toasts;")
    wait_for(lambda: len(forwarded()) == 3, what="the second chat's copy")
    run.screenshot("forward-refused")
    by_css(run, "[data-app-test='forward-notice-ok']").click()
    wait_for(lambda: not shown(run, "[data-modal='forward-notice']"), what="the dialog closed")
    assert run.close() == 0
