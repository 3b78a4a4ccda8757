"""A member's own powers in the real program against the stand-in's demo
account: granted "Manage channels" in a group a peer owns, the member gets
the channel list's edit mode from the start, with no settings page opened,
and adds a channel the service keeps."""

from conftest import PROGRAM, control, wait_for
from test_channel_select import channel_rows, channels
from test_chat_list import open_chats, sign_in_by_mail
from test_first_screens import wait_screen
from test_group_access import ORCHARD

MEMBER = "tavikaccountid1"


def edit_switches(run):
    return run.script("return document.querySelectorAll('#screen-channel-select .channel-edit-switch').length;")


def test_a_member_granted_manage_channels_creates_a_channel(launch, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{MEMBER}")
    # The peer owner's grant, as the service holds it.
    control(stand_in, "PUT", f"/state/permissions/{ORCHARD}/{MEMBER}", {"permissions": ["manage_channels"]})
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{ORCHARD}']").click()
    wait_screen(run, "screen-channel-select")
    wait_for(lambda: channel_rows(run) == ["welcome-lobby", "general", "announcements"], timeout=30,
             what="the orchard's channels")
    wait_for(lambda: edit_switches(run) == 1, timeout=30, what="the edit switch the power brings")
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.channel-add').length;") > 0, what="edit mode")
    run.session.find_element("css selector", ".channel-add").click()
    wait_for(lambda: "new channel" in channel_rows(run), what="the added channel")
    wait_for(lambda: [w["fields"] for w in channels(stand_in, ORCHARD)["writes"] if w["method"] == "POST"]
             == [{"name": "new channel", "category": "Channels"}], timeout=30, what="the create the service took")
    run.screenshot("member-powers-channel-created")
    assert run.close() == 0
