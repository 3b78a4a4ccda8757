"""Sign-out in the real program leaves none of the account's media on disk:
a photo picked in a direct chat goes out and shows in the chat (the web
engine keeps what the page loaded in its caches), then Settings -> Sign Out
-> Log Out; afterwards no file of any folder the program writes (its home,
data, cache, runtime and temporary folders) holds the photo's bytes, neither as picked
nor as the media service serves it. Also when the photo is still loading at
the sign-out: the engine stores such an answer in its cache after the
sign-out's clear, and the caches are cleared again once it has ended."""

import json
import os
import ssl
import time
import urllib.parse
import urllib.request

from conftest import control, wait_for
from test_attach_menu import CHAT, HOLD_CHOOSER, WATCH_PENDING, choose_in_chooser, open_attach_menu, open_chat, picture_png
from test_first_screens import click_tab, wait_screen
from test_media_upload import fetch_blob

PICTURE = "#chat-messages-scroll img[data-attachment='picture']"
DOWNLOAD_PATH = "/v1/media/blob/"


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


def send_photo(launch, home, stand_in, png, tmp_path):
    """The program with the chat open and the photo picked and sent; the run
    and the photo's address."""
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
    return run, sent[0]["body"][len("[file:"):].split("|")[0]


def sign_out(run):
    run.session.find_element("css selector", "#chat-back").click()
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    run.session.find_element("css selector", '[data-app-test="settings-sign-out"]').click()
    wait_for(lambda: run.script("return !!document.querySelector('[data-modal=\"log-out\"]');"),
             what="the log-out dialog")
    run.session.find_element("css selector", '[data-app-test="settings-log-out-confirm"]').click()
    wait_screen(run, "screen-sign-in")


def assert_nothing_left(run, home, wanted, shot):
    deadline = time.monotonic() + 30
    left = files_holding(home, wanted)
    while left and time.monotonic() < deadline:
        time.sleep(0.5)
        left = files_holding(home, wanted)
    run.screenshot(shot)
    assert left == [], json.dumps(left)


def test_after_sign_out_no_file_holds_the_sent_photo(launch, home, stand_in, tmp_path):
    png = picture_png()
    run, url = send_photo(launch, home, stand_in, png, tmp_path)
    _type, served = fetch_blob(stand_in, url)
    wait_for(lambda: run.script("const i = document.querySelector(arguments[0]);"
                                "return !!i && i.complete && i.naturalWidth > 0;", PICTURE),
             timeout=30, what="the photo shown in the chat")
    # The bytes as picked and as served: a long piece of each, which no
    # other file holds by chance.
    wanted = [png[-4096:], served[len(served) // 2:len(served) // 2 + 4096]]
    # The page's own media storage holds what it showed (written in the engine's own time).
    wait_for(lambda: files_holding(home, wanted), timeout=30, what="the photo in a folder of the program")

    sign_out(run)
    assert_nothing_left(run, home, wanted, "sign-out-no-media-left")
    assert run.close() == 0


def test_a_photo_still_loading_at_sign_out_leaves_nothing(launch, home, stand_in, tmp_path):
    png = picture_png()
    # The media service answers every download of the photo after a while:
    # the chat's loads of it run across the sign-out.
    delay_ms = 6000
    stand_in.add_fault({"service": "media", "path": DOWNLOAD_PATH + "*", "method": "GET", "action": "delay",
                        "delay_ms": delay_ms})
    run, url = send_photo(launch, home, stand_in, png, tmp_path)
    path = urllib.parse.urlsplit(url).path
    wait_for(lambda: stand_in.requests("media", path), timeout=30, what="the chat loading the photo")
    sign_out(run)
    signed_out = time.monotonic()

    context = ssl.create_default_context(cafile=json.load(open(stand_in.info["config_file"]))["services"]["test_ca_file"])
    with urllib.request.urlopen(url, context=context, timeout=60) as answer:
        served = answer.read()
    wanted = [png[-4096:], served[len(served) // 2:len(served) // 2 + 4096]]
    # The loads end after the sign-out's clear; their answers reach the
    # engine's cache a moment later.
    time.sleep(max(0.0, signed_out + delay_ms / 1000 + 5 - time.monotonic()))
    assert_nothing_left(run, home, wanted, "sign-out-loading-media-left")
    assert run.close() == 0
