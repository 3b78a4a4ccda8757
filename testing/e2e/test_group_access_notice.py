"""A channel whose history the service refuses for its group says why,
above the message list: a group deleted by its owner in red, even when a
background fetch was refused just before the chat opened."""

from conftest import PROGRAM, control, wait_for
from test_channel_select import open_garden
from test_chat_list import sign_in_by_mail
from test_group_info import text_of
from test_group_panel import open_channel

OWNER = "tavikaccountid1"
DELETED = "This group was deleted by its owner."


def test_a_refused_group_channel_shows_the_access_notice(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWNER)
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    stand_in.add_fault({"service": "chat_api", "method": "GET", "path": "/v1/messages", "status": 403,
                        "body": {"error": "group_deleted", "message": DELETED}})
    open_channel(run, "general")

    # The start-up history fetch refused this channel moments ago (the
    # stand-in has no rows for it), so the open chat asks once that pause
    # is over.
    wait_for(lambda: text_of(run, "chat-access-notice") == DELETED, timeout=30, what="the access notice")
    border = run.script("return getComputedStyle(document.querySelector("
                        "\"[data-app-test='chat-access-notice']\")).borderLeftColor;")
    assert border == "rgb(255, 59, 48)", border
    run.screenshot("group-access-notice")
    assert run.close() == 0
