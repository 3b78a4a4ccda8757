"""Which channels a member sees and may post in, in the real program against
the stand-in's demo account: in a group a peer owns, where the account holds
"Agreed" but not "staff", the channel list leaves out the staff-only channel
and the archived one, and the channel the group's configuration locks says so
in place of the composer; in a group where the account holds no role, only
the Welcome Lobby is listed."""

from conftest import PROGRAM, control, wait_for
from test_channel_select import channel_rows
from test_chat_list import open_chats, sign_in_by_mail
from test_first_screens import wait_screen

ORCHARD = "grp-orchard"
QUIET = "grp-quiet"
LOCKED_NOTICE = "This channel is locked. New messages can't be sent here."
LOCKED_BAR = "[data-app-test='chat-locked-channel-bar']"


def open_group(launch, stand_in, group):
    """The demo account signed in by e-mail, on the group's channel screen."""
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{group}']").click()
    wait_screen(run, "screen-channel-select")
    return run


def test_channels_follow_the_members_roles_and_the_groups_configuration(launch, stand_in):
    run = open_group(launch, stand_in, ORCHARD)

    # "staff" views the staff channel alone; the archived one is never listed.
    wait_for(lambda: channel_rows(run) == ["welcome-lobby", "general", "announcements"], timeout=30,
             what="the lobby, general and the locked channel")
    run.screenshot("group-access-orchard")

    run.session.find_element("css selector", ".channel-row[data-channel='announcements']").click()
    wait_for(lambda: run.script("return !document.getElementById('screen-channel-select');"), what="the chat")
    wait_for(lambda: run.script("const bar = document.querySelector(arguments[0]); return bar && bar.textContent;",
                                LOCKED_BAR) == LOCKED_NOTICE, timeout=30, what="the locked channel's notice")
    run.screenshot("group-access-locked-channel")
    assert run.close() == 0


def test_a_member_without_roles_sees_only_the_welcome_lobby(launch, stand_in):
    run = open_group(launch, stand_in, QUIET)
    wait_for(lambda: channel_rows(run) == ["welcome-lobby"], timeout=30, what="the Welcome Lobby alone")
    run.screenshot("group-access-no-roles")
    assert run.close() == 0
