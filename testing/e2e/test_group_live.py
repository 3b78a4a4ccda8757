"""Two accounts on one group through the stand-in: the real program runs as A
(the demo account, holding "Agreed" in the Orchard Keepers that B owns) while
B acts on the chat API with its own bearer. B renames the group and A's chat
list shows the new name at once; B grants A "staff" and the staff channel
appears in A's open channel list without reopening it. A group link opened
while signed out is joined once A has signed in and left the sign-in
screens."""

import json
import ssl
import urllib.request

from conftest import PROGRAM, control, control_get, seed_store, session_value, wait_for
from test_channel_select import channel_rows
from test_background_host import second_start, stored_keys
from test_chat_list import jwt_for, open_chats, rows
from test_first_screens import wait_screen

A = "tavikaccountid5"
B = "tavikaccountid9001"  # the demo account's peer who owns the Orchard Keepers
ORCHARD = "grp-orchard"
LINK_CODE = "mnpqrstuvw"


def as_account(stand_in, account, method, path, body):
    """A chat API request with the account's own bearer; its JSON answer."""
    context = ssl.create_default_context(cafile=stand_in.info["ca_file"])
    request = urllib.request.Request(
        f"https://{stand_in.info['chat_api']}{path}",
        data=json.dumps(body).encode(),
        headers={"Authorization": f"Bearer {jwt_for(account)}", "Content-Type": "application/json"},
        method=method,
    )
    with urllib.request.urlopen(request, timeout=5, context=context) as answer:
        assert 200 <= answer.status < 300
        return json.load(answer)


def subscribed_to(stand_in, account, group):
    """Whether an open realtime session of the account receives the group's events."""
    return any(s["open"] and jwt_for(account) == s["access_token"] and group in s["groups"]
               for s in control_get(stand_in, "realtime")["sessions"])


def title_of(run, chat_id):
    return next((r["title"] for r in rows(run) if r["id"] == chat_id), None)


def test_what_another_member_changes_shows_at_once(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{A}")
    seed_store(home, {"tavikaccountid_session": session_value(A, jwt_for(A))})
    run = launch(PROGRAM, env=stand_in.env)
    open_chats(run, made)
    wait_for(lambda: subscribed_to(stand_in, A, ORCHARD), timeout=20, what="A's session on the group")

    as_account(stand_in, B, "PATCH", f"/v1/groups/{ORCHARD}", {"name": "Orchard Growers"})
    wait_for(lambda: title_of(run, ORCHARD) == "Orchard Growers", timeout=15, what="the new name in A's list")
    run.screenshot("group-live-renamed")

    run.session.find_element("css selector", f".chat-row[data-chat-id='{ORCHARD}']").click()
    wait_screen(run, "screen-channel-select")
    wait_for(lambda: channel_rows(run) == ["welcome-lobby", "general", "announcements"], timeout=30,
             what="the channels without staff")

    as_account(stand_in, B, "POST", f"/v1/groups/{ORCHARD}/roles", {"name": "staff", "hoist": False, "position": 1})
    as_account(stand_in, B, "POST", f"/v1/groups/{ORCHARD}/members/{A}/roles", {"role_name": "staff"})
    wait_for(lambda: "staff" in channel_rows(run), timeout=20, what="the staff channel in the open list")
    assert channel_rows(run) == ["welcome-lobby", "general", "announcements", "staff"]
    run.screenshot("group-live-staff-channel")

    sent = [entry["frame"] for entry in control_get(stand_in, "state/group-live")["sent"]]
    assert [next(iter(f)) for f in sent] == ["groupChanged", "roleChange"]
    assert run.close() == 0


def test_a_group_link_opened_while_signed_out_is_joined_after_sign_in(launch, home, stand_in):
    stand_in.put_state("groups/grp-linked", {
        "group_id": "grp-linked",
        "name": "Linked Walkers",
        "url_slug": LINK_CODE,
        "searchable": False,
        "group_link_enabled": True,
    })
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    assert second_start(run, f"https://chat.tavik.invalid/g/{LINK_CODE}") == 0
    wait_for(lambda: "app.chat.pending_group_link_slug" in stored_keys(home), what="the stored code")
    assert stand_in.requests("chat_api", f"/v1/group-links/{LINK_CODE}/join") == []

    # The e-mail sign-in; the join may open the group before Home is seen.
    run.session.find_element("id", "login-agree").click()
    run.session.find_element("id", "login-email").send_keys("avery@tavik.test")
    run.session.find_element("id", "login-send").click()
    wait_for(lambda: run.has_element("login-code"), what="the code")
    attempt = control_get(stand_in, "state/sign-in/attempts")["attempts"][0]
    stand_in.put_state(f"sign-in/attempts/{attempt['attempt_id']}", {"status": "session"})
    wait_for(lambda: stand_in.requests("chat_api", f"/v1/group-links/{LINK_CODE}/join"), timeout=20,
             what="the join after sign-in")
    wait_screen(run, "screen-channel-select")
    # The first sign-in's preparation page lies over the opened group until agreed to.
    steps = "//button[normalize-space()='I Agree']"
    enter = "//button[normalize-space()='Enter']"
    wait_for(lambda: len(run.session.find_elements("xpath", steps)) == 3, what="the preparation steps")
    while run.session.find_elements("xpath", steps):
        run.session.find_elements("xpath", steps)[0].click()
    wait_for(lambda: run.session.find_element("xpath", enter).is_enabled(), what="Enter enabled")
    run.session.find_element("xpath", enter).click()
    wait_for(lambda: not run.session.find_elements("xpath", enter), what="the preparation page to close")
    wait_screen(run, "screen-channel-select")
    run.screenshot("group-live-link-joined")
    assert run.close() == 0
    assert "app.chat.pending_group_link_slug" not in stored_keys(home), "a joined link is not kept"
