"""A group's channel screen in the real program against the stand-in's
seeded account, which owns its two groups and holds their "Agreed" role:
the rail, the header and the channel list in the service's order; search;
edit mode moving, adding and deleting channels on the service; the open
group's channels subscribed again after a reconnect; a rail tile switching
group; a channel tap opening its chat; the header opening the group card."""

from conftest import FIXTURE, PROGRAM, control, wait_for
from test_chat_list import open_chats, seeded, sign_in_by_mail
from test_first_screens import wait_screen

GARDEN = "grp-garden"


def open_garden(run, made):
    """From the signed-in program's Home to the garden's channel screen."""
    open_chats(run, made)
    run.session.find_element("css selector", f".chat-row[data-chat-id='{GARDEN}']").click()
    wait_screen(run, "screen-channel-select")


def garden_by_mail(launch, stand_in):
    """The stand-in's seeded account signed in by e-mail, on the garden's channel screen: the run and the
    seeded account."""
    made = control(stand_in, "PUT", "/state/demo-account/tavikaccountid1")
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    return run, made


def channel_rows(run):
    return run.script(
        "return Array.from(document.querySelectorAll('#screen-channel-select .channel-row'))"
        ".map(r => r.dataset.channel);")


def row_control(run, channel, control_class):
    run.session.find_element(
        "css selector", f"#screen-channel-select .channel-row[data-channel='{channel}'] .{control_class}").click()


def channels(stand_in, group):
    return control(stand_in, "GET", f"/state/groups/{group}/channels")


def uuid_of(stand_in, group, name):
    return next(c["channel_uuid"] for c in channels(stand_in, group)["channels"] if c["name"] == name)


def open_sessions(stand_in):
    return [s for s in control(stand_in, "GET", "/realtime")["sessions"] if s["open"]]


def test_a_group_opens_on_its_channels_and_its_owner_manages_them(launch, stand_in):
    run, made = garden_by_mail(launch, stand_in)

    # The lobby where the layout keeps it, then the service's channels in order.
    wait_for(lambda: channel_rows(run) == ["welcome-lobby", "general", "seed-swap", "random"], timeout=30,
             what="the garden's channels")
    assert run.script("return document.querySelector('.channel-select-title').textContent;") == "Garden Club"
    assert run.script("return document.querySelector('.channel-category-title').textContent;") == "Channels"
    assert "Welcome Lobby" in run.script("return document.querySelector('.channel-rows').textContent;")
    tiles = run.script("return Array.from(document.querySelectorAll('.rail-tile')).map(t => t.dataset.groupId);")
    assert sorted(tiles) == sorted(g["id"] for g in made["groups"])
    assert run.script("return document.querySelector('.rail-tile-current').dataset.groupId;") == GARDEN
    run.screenshot("channel-select")

    run.session.find_element("css selector", ".channel-search-open").click()
    run.session.find_element("css selector", ".channel-search-field").send_keys("gen")
    wait_for(lambda: channel_rows(run) == ["general"], what="only general")
    run.screenshot("channel-select-search")
    run.session.find_element("css selector", ".channel-search-clear").click()
    wait_for(lambda: len(channel_rows(run)) == 4, what="every channel again")

    # Edit mode: general down gives seed-swap the first place, sent as a present 0.
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.channel-row-edit').length;") == 4,
             what="edit mode")
    row_control(run, "general", "channel-move-down")
    wait_for(lambda: channel_rows(run) == ["welcome-lobby", "seed-swap", "general", "random"], what="the move")
    moves = lambda: {w["channel"]: w["fields"] for w in channels(stand_in, GARDEN)["writes"] if w["method"] == "PATCH"}
    wait_for(lambda: len(moves()) == 2, what="two position requests")
    assert moves() == {uuid_of(stand_in, GARDEN, "seed-swap"): {"display_order": 0},
                       uuid_of(stand_in, GARDEN, "general"): {"display_order": 1}}
    run.screenshot("channel-select-edit")

    run.session.find_element("css selector", ".channel-add").click()
    wait_for(lambda: "new channel" in channel_rows(run), what="the added channel")
    wait_for(lambda: any(w["method"] == "POST" and w["fields"]["name"] == "new channel"
                         for w in channels(stand_in, GARDEN)["writes"]), what="the create")

    random_id = uuid_of(stand_in, GARDEN, "random")
    row_control(run, "random", "channel-delete")
    run.wait_element("delete-channel-dialog")
    assert run.script("return document.querySelector('.delete-confirm').disabled;")
    run.session.find_element("css selector", ".delete-confirm-field").send_keys(" Confirm ")
    wait_for(lambda: not run.script("return document.querySelector('.delete-confirm').disabled;"),
             what="Delete enabled")
    run.screenshot("channel-select-delete")
    run.session.find_element("css selector", ".delete-confirm").click()
    wait_for(lambda: any(w["method"] == "DELETE" and w["channel"] == random_id
                         for w in channels(stand_in, GARDEN)["writes"]), what="the delete")
    wait_for(lambda: "random" not in channel_rows(run), what="the row to go")
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: not run.script("return document.querySelectorAll('.channel-row-edit').length;"),
             what="edit mode off")

    run.session.find_element("css selector", ".rail-tile[data-group-id='grp-runners']").click()
    wait_for(lambda: run.script("return document.querySelector('.channel-select-title').textContent;")
             == "Morning Runners", what="the other group")
    wait_for(lambda: channel_rows(run) == ["welcome-lobby", "general", "routes"], timeout=30,
             what="the runners' channels")
    run.screenshot("channel-select-other-group")

    run.session.find_element("css selector", ".channel-row[data-channel='routes']").click()
    wait_for(lambda: run.script("return !document.getElementById('screen-channel-select');"), what="the chat")
    run.screenshot("channel-select-opened-channel")
    assert run.close() == 0


def test_the_open_groups_channels_are_subscribed_again_after_a_reconnect(launch, home, stand_in):
    made = seeded(stand_in, home)
    run = launch(FIXTURE, "--app", env=stand_in.env)
    run.wait_text("store-ready", "ready")
    # Nothing in this program opens the realtime channel yet: the probe does.
    run.session.find_element("id", "open-realtime").click()
    run.script("document.getElementById('open-realtime').parentElement.parentElement.style.display = 'none';")
    open_garden(run, made)
    wait_for(lambda: len(channel_rows(run)) == 4, timeout=30, what="the garden's channels")

    # The open group's channels are asked for again by the next session.
    garden_ids = {c["channel_uuid"] for c in channels(stand_in, GARDEN)["channels"]}
    wait_for(lambda: open_sessions(stand_in) and garden_ids <= set(open_sessions(stand_in)[-1]["subscriptions"]),
             timeout=30, what="the garden's channels subscribed")
    first = open_sessions(stand_in)[-1]["session"]
    control(stand_in, "POST", "/realtime/drop", {})
    wait_for(lambda: any(s["session"] > first and garden_ids <= set(s["subscriptions"])
                         for s in open_sessions(stand_in)), timeout=40, what="the subscriptions on the new session")

    run.screenshot("channel-select-resubscribed")

    # The header opens the group's card over the screen.
    names = "return document.body.innerText.split('Garden Club').length - 1;"
    before = run.script(names)
    run.session.find_element("css selector", ".channel-select-header").click()
    wait_for(lambda: run.script(names) > before, what="the group card")
    run.screenshot("channel-select-group-card")
    assert run.close() == 0
