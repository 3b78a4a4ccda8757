"""A channel added from a group's channel list in the real program against
the stand-in's seeded account (the owner of its groups): the service holds
it and the channel cache keeps its record; when the service never answers
with it, or refuses it, the added channel leaves the list at once (edit mode
still on, and after Done) and a notice says it was not saved."""

import pytest

from conftest import stored_values, wait_for
from test_channel_select import GARDEN, channel_rows, channels, garden_by_mail, uuid_of

CACHE_KEY = "app.chat.group_channels_cache"
NOTICE = "[data-modal='channel-creation-notice']"


def notice_text(run):
    return run.script("const n = document.querySelector(arguments[0]); return n ? n.textContent : null;", NOTICE)


def add_channel(run):
    wait_for(lambda: len(channel_rows(run)) == 4, timeout=30, what="the garden's channels")
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.channel-row-edit').length;") == 4,
             what="edit mode")
    run.session.find_element("css selector", ".channel-add").click()
    wait_for(lambda: "new channel" in channel_rows(run), what="the added channel")


def creates(stand_in):
    return [w for w in channels(stand_in, GARDEN)["writes"] if w["method"] == "POST"]


def test_an_added_channel_is_created_on_the_service_and_cached(launch, stand_in):
    run, _ = garden_by_mail(launch, stand_in)
    add_channel(run)
    wait_for(lambda: [w["fields"] for w in creates(stand_in)] == [{"name": "new channel", "category": "Channels"}],
             what="the create")
    uuid = uuid_of(stand_in, GARDEN, "new channel")
    wait_for(lambda: uuid.encode() in stored_values(run.home).get(CACHE_KEY, b""), what="the cached record")
    assert notice_text(run) is None
    run.screenshot("channel-create-added")


@pytest.mark.parametrize("status", [503, 403], ids=["unanswered", "refused"])
def test_a_channel_the_service_never_saved_is_taken_back_with_a_notice(launch, stand_in, status):
    stand_in.add_fault({"service": "chat_api", "method": "POST", "path": f"/v1/groups/{GARDEN}/channels",
                        "status": status, "count": 5})
    run, _ = garden_by_mail(launch, stand_in)
    add_channel(run)
    # Attempts at 0, 1, 3, 7 and 15 seconds.
    wait_for(lambda: notice_text(run) is not None, timeout=40, what="the notice")
    text = notice_text(run)
    assert "Couldn\u2019t create channel" in text
    assert "\u201cnew channel\u201d was not saved to the server, so it is not a real channel yet." in text
    assert not creates(stand_in)
    posts = [r for r in stand_in.requests("chat_api", f"/v1/groups/{GARDEN}/channels") if r["method"] == "POST"]
    assert len(posts) == 5
    # Edit mode is still on, and the channel is gone from the list already.
    wait_for(lambda: "new channel" not in channel_rows(run), what="the added channel to leave the list")
    assert run.script("return document.querySelectorAll('.channel-row-edit').length;") == 4
    run.screenshot(f"channel-create-not-saved-{status}")
    run.session.find_element("xpath", "//*[@data-modal='channel-creation-notice']//button[text()='Got it']").click()
    wait_for(lambda: notice_text(run) is None, what="the notice to close")
    run.session.find_element("css selector", ".channel-edit-switch").click()
    wait_for(lambda: run.script("return document.querySelectorAll('.channel-row-edit').length;") == 0,
             what="edit mode to end")
    assert "new channel" not in channel_rows(run)
    run.screenshot(f"channel-create-not-saved-{status}-done")
