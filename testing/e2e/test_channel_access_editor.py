"""Who may view and post in a channel, set by the owner of the stand-in's
seeded group in the real program: the owner also holds a custom role,
"Gardeners"; unticking VIEW for "Member" on "general" and saving sends the
channel's access to the service, the channel stays visible to the owner
through that role, and the editor opened again shows what was saved."""

import base64
import json

from conftest import PROGRAM, control, proto_record, wait_for
from test_channel_select import GARDEN, channel_rows, open_garden, row_control, uuid_of
from test_chat_list import sign_in_by_mail

EDITOR = "[data-app-test='channel-access-editor']"
OWNER = "tavikaccountid1"
GARDENERS = "r-gardeners"


def garden_with_gardeners(launch, stand_in):
    """The seeded owner on the garden's channel screen, the garden with the custom role "Gardeners" that
    the owner holds."""
    made = control(stand_in, "PUT", f"/state/demo-account/{OWNER}")
    role = proto_record({1: GARDENERS, 4: 2})
    rename = proto_record({1: GARDENERS, 2: "Gardeners"})
    config = proto_record({1: proto_record({1: role, 13: rename})})  # {config {roles, role_renames}}
    stand_in.put_state(f"groups/{GARDEN}/config", {"body_base64": base64.b64encode(config).decode()})
    control(stand_in, "PUT", f"/state/member-roles/{GARDEN}/{OWNER}", {"roles": ["Agreed", GARDENERS]})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    return run


def open_editor(run, channel):
    row_control(run, channel, "channel-access")
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", EDITOR), what="the editor")


def ticks(run):
    """Each tick of the editor by its row's role ("" for everyone) and column: whether it is ticked."""
    return run.script(
        "return Object.fromEntries(Array.from(document.querySelectorAll(arguments[0] + ' .access-tick'))"
        ".map(t => [t.dataset.tick, t.dataset.ticked === 'true']));", EDITOR)


def test_the_owner_unticks_view_for_members_and_the_service_receives_it(launch, stand_in):
    run = garden_with_gardeners(launch, stand_in)
    wait_for(lambda: len(channel_rows(run)) == 4, timeout=30, what="the garden's channels")
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.channel-row-edit').length;") == 4,
             what="edit mode")

    open_editor(run, "general")
    wait_for(lambda: set(ticks(run)) == {f"{r}:{c}" for r in ("", "Member", GARDENERS) for c in ("view", "post")},
             what="the rows of everyone, Member and Gardeners")
    assert all(ticks(run).values()), ticks(run)  # no entry: everything open
    assert "Gardeners" in run.script("return document.querySelector(arguments[0]).textContent;", EDITOR)
    run.session.find_element("css selector", f"{EDITOR} [data-tick='Member:view']").click()
    wait_for(lambda: ticks(run)["Member:view"] is False, what="Member's VIEW unticked")
    run.session.find_element("css selector", f"{EDITOR} .access-save").click()
    wait_for(lambda: not run.script("return !!document.querySelector(arguments[0]);", EDITOR),
             what="the editor to close")

    path = f"/v1/channels/{uuid_of(stand_in, GARDEN, 'general')}/access"
    wait_for(lambda: stand_in.requests("chat_api", path), timeout=20, what="the access PATCH")
    sent = stand_in.requests("chat_api", path)
    assert [r["method"] for r in sent] == ["PATCH"]
    assert json.loads(sent[0]["body_text"]) == {
        "view_roles": [GARDENERS], "send_roles": [GARDENERS], "view_all": False, "send_all": False}
    assert "general" in channel_rows(run), "the owner still views it as a Gardener"

    open_editor(run, "general")
    assert ticks(run) == {":view": False, ":post": False, "Member:view": False, "Member:post": False,
                          f"{GARDENERS}:view": True, f"{GARDENERS}:post": True}
    run.screenshot("channel-access-editor")
