"""The user's groups kept in step with the service by the real program: a
group created while the service could not be reached is created at the next
start together with its "general" channel and shows in the chat list; a
group the service no longer lists is gone after a restart, messages and
all."""

import time

from conftest import PROGRAM, control_get, proto_record, seed_store, session_value, stored_values, wait_for
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid5"
TOKEN = "e2e-token"  # the stand-in's account for this bearer is the bearer itself
PENDING = "0f8fad5b-d9cb-469f-a165-70867728950e"


def group_row(group_id, name):
    return proto_record({1: group_id, 2: name, 5: int(time.time()) - 3600})  # UserGroupRecord


def signed_in(home, extra):
    seed_store(home, {"tavikaccountid_session": session_value(OWN, TOKEN), **extra})


def chat_row_ids(run):
    return run.script(
        "return Array.from(document.querySelectorAll('#chat-list-rows .chat-row')).map(r => r.dataset.chatId);")


def open_chats(run):
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")


def group_record(group_id, name):
    return {"group_id": group_id, "name": name, "searchable": False, "group_link_enabled": True,
            "tavikaccountid": TOKEN, "created_at": "2026-01-01T00:00:00Z"}


def test_a_pending_create_is_sent_at_start_with_its_general_channel(launch, home, stand_in):
    signed_in(home, {
        "app.chat.user_groups": proto_record({1: [group_row(PENDING, "Hikers")]}),  # UserGroupRecordsList
        "app.chat.pending_local_group_creates": proto_record({1: [PENDING]}),  # StringSetValue
    })
    run = launch(PROGRAM, env=stand_in.env)
    open_chats(run)
    wait_for(lambda: PENDING in chat_row_ids(run), timeout=15, what="the local group's row")
    wait_for(lambda: control_get(stand_in, f"state/groups/{PENDING}/channels")["writes"], timeout=30,
             what="the default channel")

    paths = [(r["method"], r["path"]) for r in control_get(stand_in, "requests?service=chat_api")["requests"]]
    create = paths.index(("POST", "/v1/groups"))
    channel = paths.index(("POST", f"/v1/groups/{PENDING}/channels"))
    assert create < channel
    writes = control_get(stand_in, f"state/groups/{PENDING}/channels")["writes"]
    assert [w["fields"] for w in writes] == [{"name": "general", "category": "Channels"}]
    wait_for(lambda: not stored_values(home).get("app.chat.pending_local_group_creates"), timeout=10,
             what="the pending mark cleared")
    assert PENDING in chat_row_ids(run)
    run.screenshot("group-lifecycle-pending-create-sent")


def test_a_group_the_service_dropped_is_gone_after_a_restart(launch, home, stand_in):
    for group_id, name, channel in (("grp-stay", "Stayers", "c-stay"), ("grp-gone", "Leavers", "c-gone")):
        stand_in.put_state(f"groups/{group_id}", group_record(group_id, name))
        stand_in.put_state(f"groups/{group_id}/channels", {"channels": [
            {"channel_uuid": channel, "name": "general", "category": "Channels", "display_order": 0}]})
        stand_in.put_state(f"history/{channel}", {"rows": [
            {"message_id": 4_000_000_001, "author_id": "tavikaccountid9", "body": f"hello from {name}"}]})
    stand_in.put_state(f"my-groups/{TOKEN}", {"groups": ["grp-stay", "grp-gone"]})
    signed_in(home, {})

    first = launch(PROGRAM, env=stand_in.env)
    open_chats(first)
    wait_for(lambda: {"grp-stay", "grp-gone"} <= set(chat_row_ids(first)), timeout=30, what="both groups")
    first.screenshot("group-lifecycle-both-groups")
    assert first.close() == 0
    assert "app.chat.messages.c-gone" in stored_values(home), "the new group's history was fetched"

    # Left on another device: the service lists only the other group now.
    stand_in.put_state(f"my-groups/{TOKEN}", {"groups": ["grp-stay"]})
    again = launch(PROGRAM, env=stand_in.env)
    open_chats(again)
    wait_for(lambda: "grp-gone" not in chat_row_ids(again), timeout=30, what="the dropped group gone")
    assert "grp-stay" in chat_row_ids(again)
    again.screenshot("group-lifecycle-dropped-group-gone")
    assert again.close() == 0
    stored = stored_values(home)
    assert "app.chat.messages.c-gone" not in stored
    assert "app.chat.messages.c-stay" in stored
    assert b"grp-gone" not in stored["app.chat.user_groups"]
