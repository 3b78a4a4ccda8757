"""The group link in the real program, as the demo account that owns Garden
Club: the service's record carries the link's code, so Group Info shows the
link and "Copy URL" puts it on the desktop clipboard as it says "Copied!"."""

import subprocess

from conftest import PROGRAM, click_settled, control, wait_for
from test_channel_select import open_garden
from test_chat_list import sign_in_by_mail
from test_group_info import by_test, open_group_info, text_of
from test_group_panel import open_channel

GARDEN = "grp-garden"
OWN = "tavikaccountid1"


def clipboard():
    answer = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, text=True, timeout=5)
    return answer.stdout if answer.returncode == 0 else None


def test_the_group_link_comes_and_copy_puts_it_on_the_clipboard(launch, stand_in):
    made = control(stand_in, "PUT", "/state/demo-account/" + OWN)
    code = control(stand_in, "GET", f"/state/groups/{GARDEN}")["url_slug"]
    run = launch(PROGRAM, env=stand_in.env)
    sign_in_by_mail(run, stand_in)
    open_garden(run, made)
    open_channel(run, "general")
    open_group_info(run)
    wait_for(lambda: (text_of(run, "group-url") or "").endswith(f"/g/{code}"), timeout=15, what="the group link")

    click_settled(run, by_test(run, "group-link-row")[0])
    wait_for(lambda: text_of(run, "group-url-state") == "ENABLED", what="ENABLED")
    click_settled(run, by_test(run, "group-url-copy")[0])
    wait_for(lambda: (clipboard() or "").endswith(f"/g/{code}"), what="the link on the clipboard")
    assert clipboard().startswith("https://")
    wait_for(lambda: run.script("return document.body.textContent.includes('Copied!');"), what="Copied!")
    run.screenshot("group-link-copied")
    assert run.close() == 0
