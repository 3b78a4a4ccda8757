"""The chat list's row actions and message search in the real program
against the stand-in's seeded account: a right click opens the row action
header, "Pin" pins up to five chats and then opens "Pin limit reached",
"Auto Archive" moves a read chat to "Archived Chats", and a "Global" search
reaches the stand-in once, pages and opens a hit's chat."""

import time

from selenium.webdriver.common.action_chains import ActionChains

from conftest import PROGRAM, control, wait_for
from test_chat_list import open_chats, row_ids, sign_in_by_mail
from test_first_screens import wait_screen

OWN = "tavikaccountid1"
CURSOR = "2." + ".".join(["0123456789abcdef"] * 5)


def hit(chat_id, message_id, body):
    return {"group_id": "grp-garden", "group_name": "Garden Club", "searchability_revision": 1,
            "channel_id": chat_id, "channel_name": "general",
            "message_id": message_id, "author_tavikaccountid": "tavikaccountid9", "author_username": "@@casey",
            "author_display_name": "", "author_avatar_url": "javascript:alert(1)", "body": body, "kind": "text",
            "ts_ms": int(time.time() * 1000) - 60_000}


def by_css(run, css):
    return run.session.find_element("css selector", css)


def open_header(run, chat_id):
    ActionChains(run.session).context_click(by_css(run, f".chat-row[data-chat-id='{chat_id}']")).perform()
    run.wait_element("row-action-header")


def pinned_ids(run):
    return run.script("return Array.from(document.querySelectorAll('#chat-list-rows .chat-row'))"
                      ".filter(r => r.querySelector('.chat-row-pin')).map(r => r.dataset.chatId);")


def searches(stand_in):
    return stand_in.requests("chat_api", "/v1/messages/search")


def test_row_actions_the_pin_limit_archiving_and_a_global_search(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    # A third group, so that six chats besides the notes can be pinned.
    control(stand_in, "PUT", "/state/groups/grp-books", {
        "group_id": "grp-books", "name": "Book Club", "bio": "One chapter a week", "searchable": False,
        "group_link_enabled": False, "created_at": "2026-01-01T00:00:00Z"})
    control(stand_in, "PUT", f"/state/my-groups/{OWN}", {"groups": [g["id"] for g in made["groups"]] + ["grp-books"]})
    dms = list(reversed(made["dms"]))
    stand_in.put_state("search", {"pages": {
        "": {"hits": [hit("ch-garden-1", 11, "<b>hello</b> there")], "next_cursor": CURSOR},
        CURSOR: {"hits": [hit("ch-garden-1", 11, "<b>hello</b> there"), hit("ch-garden-2", 12, "hello again")],
                 "next_cursor": None},
    }})

    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    wait_for(lambda: "grp-books" in row_ids(run), timeout=30, what="the third group")

    open_header(run, dms[0]["chat_id"])
    header = run.script("return document.getElementById('row-action-header').textContent;")
    assert dms[0]["name"] in header and "Pin" in header and "Auto Archive" in header and "Report Message" in header
    run.screenshot("chat-list-row-action-header")
    run.session.find_element("id", "row-action-pin").click()
    wait_for(lambda: dms[0]["chat_id"] in pinned_ids(run), what="the pin mark")
    assert row_ids(run)[:2] == ["self", dms[0]["chat_id"]] or row_ids(run)[:2] == [dms[0]["chat_id"], "self"]
    assert not run.has_element("row-action-header")

    for chat in [dms[1]["chat_id"], dms[2]["chat_id"], "grp-garden", "grp-runners"]:
        open_header(run, chat)
        run.session.find_element("id", "row-action-pin").click()
        wait_for(lambda: chat in pinned_ids(run), what=f"{chat} pinned")
    run.screenshot("chat-list-five-pinned")
    open_header(run, "grp-books")
    assert "Report Group" in run.script("return document.getElementById('row-action-header').textContent;")
    run.session.find_element("id", "row-action-pin").click()
    run.wait_element("pin-limit-dialog")
    text = run.script("return document.getElementById('pin-limit-dialog').textContent;")
    assert "Pin limit reached" in text and "You can pin up to 5 chats." in text
    run.screenshot("chat-list-pin-limit")
    run.session.find_element("id", "pin-limit-ok").click()
    wait_for(lambda: not run.has_element("pin-limit-dialog"), what="the dialog to close")
    assert "grp-books" not in pinned_ids(run)

    # A read chat leaves the list when archived, and the Archived view has it.
    open_header(run, "grp-books")
    run.session.find_element("id", "row-action-archive").click()
    wait_for(lambda: "grp-books" not in row_ids(run), what="the archived chat to leave the list")
    by_css(run, "#chat-list-top-bar > div:first-child > div:last-child > div").click()
    run.session.find_element("id", "chat-list-view-archived").click()
    wait_for(lambda: row_ids(run) == ["grp-books"], what="the Archived Chats view")
    run.screenshot("chat-list-archived")
    by_css(run, "#chat-list-top-bar > div:first-child > div:first-child > div").click()
    wait_for(lambda: "self" in row_ids(run), what="the main list again")

    # Global search: three characters reach the stand-in once, after the pause.
    box = run.session.find_element("id", "chat-list-search")
    box.send_keys("h")
    run.session.find_element("id", "message-search-scope-1").click()
    # Timed from before the last keys go out, so a slow answer from the
    # driver cannot make the pause look shorter than it was.
    typed = time.monotonic()
    box.send_keys("el")
    wait_for(lambda: len(searches(stand_in)) == 1, timeout=10, what="the search request")
    waited = time.monotonic() - typed
    assert waited >= 0.2, waited
    assert searches(stand_in)[0]["query"] == "q=hel"
    wait_for(lambda: run.script("return document.querySelectorAll('.message-search-hit').length;") == 1,
             what="the first page")
    page = run.script("return document.getElementById('message-search-global').innerHTML;")
    assert "&lt;b&gt;hello&lt;/b&gt; there" in page, "a body is text"
    assert "javascript:" not in page
    run.screenshot("chat-list-global-search")
    run.session.find_element("id", "message-search-more").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.message-search-hit').length;") == 2,
             what="the next page, its repeated hit once")
    wait_for(lambda: run.script("return document.getElementById('message-search-more').textContent;")
             == "Check for new messages", what="no further page")
    time.sleep(0.5)
    assert len(searches(stand_in)) == 2
    run.screenshot("chat-list-global-search-more")

    run.session.find_elements("css selector", ".message-search-hit")[1].click()
    wait_screen(run, "screen-chat")
    assert run.script("return document.getElementById('screen-chat').dataset.chatId;") == "ch-garden-2"
    assert run.close() == 0
