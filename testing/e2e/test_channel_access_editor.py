"""Who may view and post in a channel, set by the owner of the stand-in's
seeded group in the real program: unticking VIEW for "Member" on "general"
and saving sends the channel's access to the service, and the editor
opened again shows what was saved."""

import json

from conftest import wait_for
from test_channel_select import GARDEN, channel_rows, garden_by_mail, row_control, uuid_of

EDITOR = "[data-app-test='channel-access-editor']"


def open_editor(run, channel):
    row_control(run, channel, "channel-access")
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", EDITOR), what="the editor")


def ticks(run):
    """Each tick of the editor by its row's role ("" for everyone) and column: whether it is ticked."""
    return run.script(
        "return Object.fromEntries(Array.from(document.querySelectorAll(arguments[0] + ' .access-tick'))"
        ".map(t => [t.dataset.tick, t.dataset.ticked === 'true']));", EDITOR)


def test_the_owner_unticks_view_for_members_and_the_service_receives_it(launch, stand_in):
    run, _ = garden_by_mail(launch, stand_in)
    wait_for(lambda: len(channel_rows(run)) == 4, timeout=30, what="the garden's channels")
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.channel-row-edit').length;") == 4,
             what="edit mode")

    open_editor(run, "general")
    before = ticks(run)
    assert before and all(before.values()), before  # no entry: everything open
    roles = sorted({key.split(":")[0] for key in before} - {"", "Member"})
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
        "view_roles": roles, "send_roles": roles, "view_all": False, "send_all": False}

    open_editor(run, "general")
    after = ticks(run)
    assert after["Member:view"] is False and after["Member:post"] is False
    assert after[":view"] is False and after[":post"] is False
    assert all(after[f"{role}:{column}"] for role in roles for column in ("view", "post")), after
    run.screenshot("channel-access-editor")
