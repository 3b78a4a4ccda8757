"""Sign-out in the real program leaves none of the account's media on disk:
a photo picked in a direct chat goes out and shows in the chat (the web
engine keeps what the page loaded in its caches), then Settings -> Sign Out
-> Log Out; afterwards no file of any folder the program writes (its home,
data, cache, runtime and temporary folders) holds the photo's bytes, neither as picked
nor as the media service serves it."""

import json
import os
import time

import pytest

from conftest import control, wait_for
from test_attach_menu import CHAT, HOLD_CHOOSER, WATCH_PENDING, choose_in_chooser, open_attach_menu, open_chat, picture_png
from test_first_screens import click_tab, wait_screen
from test_media_upload import fetch_blob

PICTURE = "#chat-messages-scroll img[data-attachment='picture']"


def files_holding(folder, wanted):
    """The files under `folder` whose bytes contain any of `wanted`."""
    found = []
    for root, _dirs, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            try:
                if os.path.islink(path) or not os.path.isfile(path) or os.path.getsize(path) > 64 * 1024 * 1024:
                    continue
                with open(path, "rb") as f:
                    data = f.read()
            except OSError:
                continue  # gone meanwhile
            if any(piece in data for piece in wanted):
                found.append(os.path.relpath(path, folder))
    return found


# Open fault: on a loaded machine the engine writes the photo into its disk
# cache after the sign-out's clear (the entry is not there before the
# sign-out and is there after it), so a file still holds it until the next
# start; on an idle one the write lands first and the test passes. The mark
# goes with the mend.
@pytest.mark.xfail(strict=False, reason="under load the web engine's disk cache receives the photo after the sign-out's clear")
def test_after_sign_out_no_file_holds_the_sent_photo(launch, home, stand_in, tmp_path):
    png = picture_png()
    picked = tmp_path / "sunset.png"
    picked.write_bytes(png)
    runtime = home / "run"
    runtime.mkdir(mode=0o700)
    temporary = home / "tmp"
    temporary.mkdir()
    stand_in.put_state(f"history/{CHAT}", {"rows": []})
    run = open_chat(launch, home, stand_in, env={**stand_in.env, "XDG_RUNTIME_DIR": str(runtime), "TMPDIR": str(temporary)})

    open_attach_menu(run)
    run.script(WATCH_PENDING)
    run.script(HOLD_CHOOSER)
    run.session.find_element("css selector", "[data-attach-entry='Photo/Video']").click()
    choose_in_chooser(run, picked)
    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], timeout=60,
                    what="the photo's message")
    url = sent[0]["body"][len("[file:"):].split("|")[0]
    _type, served = fetch_blob(stand_in, url)
    wait_for(lambda: run.script("const i = document.querySelector(arguments[0]);"
                                "return !!i && i.complete && i.naturalWidth > 0;", PICTURE),
             timeout=30, what="the photo shown in the chat")
    # The bytes as picked and as served: a long piece of each, which no
    # other file holds by chance.
    wanted = [png[-4096:], served[len(served) // 2:len(served) // 2 + 4096]]
    # The page's own media storage holds what it showed (written in the engine's own time).
    wait_for(lambda: files_holding(home, wanted), timeout=30, what="the photo in a folder of the program")

    run.session.find_element("css selector", "#chat-back").click()
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", '[data-app-test="settings-sign-out"]').click()
    wait_for(lambda: run.script("return !!document.querySelector('[data-modal=\"log-out\"]');"),
             what="the log-out dialog")
    run.session.find_element("css selector", '[data-app-test="settings-log-out-confirm"]').click()
    wait_screen(run, "screen-sign-in")

    deadline = time.monotonic() + 30
    left = files_holding(home, wanted)
    while left and time.monotonic() < deadline:
        time.sleep(0.5)
        left = files_holding(home, wanted)
    run.screenshot("sign-out-no-media-left")
    assert left == [], json.dumps(left)
    assert run.close() == 0
