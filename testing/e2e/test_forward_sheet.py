"""Forwarding in the real program with the stand-in's demo account: a direct
chat and Garden Club are pinned from the chat list's row menu; in another
direct chat a held message's menu opens the forward sheet, Garden Club
expands into its channels, #general and the pinned chat are picked, and
"Forward (2)" sends both copies with one toast."""

import re

from conftest import PROGRAM, control, wait_for
from test_chat_list import open_chats, sign_in_by_mail
from test_chat_list_actions import OWN, by_css, open_header, pinned_ids
from test_message_menu import hold, shown

FORWARD_LINE = re.compile(r"\n\[fwd:([^|\]]+)\|(-?\d+)\]$")


def pin(run, chat_id):
    open_header(run, chat_id)
    run.session.find_element("id", "row-action-pin").click()
    wait_for(lambda: chat_id in pinned_ids(run), what=f"{chat_id} pinned")


def test_a_message_forwarded_to_a_pinned_channel_and_a_pinned_chat(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    dms = list(reversed(made["dms"]))
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    pinned_dm, source = dms[0], dms[1]
    pin(run, pinned_dm["chat_id"])
    pin(run, "grp-garden")

    by_css(run, f".chat-row[data-chat-id='{source['chat_id']}']").click()
    run.wait_element("chat-composer-input")
    wait_for(lambda: shown(run, "[data-server-msg-id]"), timeout=30, what="the chat's messages")
    message = shown(run, "[data-server-msg-id]")[-1]
    message_id = message.get_attribute("data-server-msg-id")
    hold(run, message)
    wait_for(lambda: shown(run, "[data-app-test='message-menu']"), what="the message menu")
    by_css(run, "[data-menu-entry='forward']").click()
    wait_for(lambda: shown(run, "[data-modal='forward']"), what="the forward sheet")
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
    assert run.close() == 0
