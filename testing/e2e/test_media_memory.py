"""The web process's memory stays flat as the user opens chats full of
pictures and clips: 40 direct chats, each with a picture, an MP4 clip and a
WebM clip of its own, opened one after another and left; once back on the
chat list the web process holds about what it held before the first one,
and none of the left chats' local copies can be read any more. Text chats
opened the same way are the same run's yardstick."""

import os
import time
from pathlib import Path

from conftest import PROGRAM, control, seed_store, session_value, wait_for, web_processes
from test_chat_list import jwt_for, row_laid_out, rows_laid_out
from test_first_screens import click_tab, shown_screen, wait_screen

OWN = "tavikaccountid6"
CHATS = 40
# What 40 media chats may leave behind in the web process once they are
# left, over what 40 text chats leave. The fault this guards grew the web
# process by 300 MiB and more (clips' players never torn down, every
# picture's local copy kept for good).
MEDIA_OVER_TEXT_KIB = 32 * 1024
# Copies nothing shows are let go 10 s after their rows went.
COPIES_LET_GO_S = 11
PICTURE = "#screen-chat img[data-attachment='picture']"
CLIPS = "#screen-chat [data-attachment='video']"


def pss_kib(pid):
    rollup = (Path("/proc") / str(pid) / "smaps_rollup").read_text()
    return int(next(line.split()[1] for line in rollup.splitlines() if line.startswith("Pss:")))


def settled_pss_kib(pid, after_s=0):
    """The web process's PSS once it stopped falling: the lowest of a few
    readings a second apart (the engine frees what a page dropped in its own
    time), the first `after_s` seconds from now."""
    time.sleep(after_s)
    readings = []
    for _ in range(6):
        time.sleep(1)
        readings.append(pss_kib(pid))
    return min(readings)


def open_each_chat(run, chats, media, copies=None):
    """Opens and leaves each chat of `chats`; with `media`, adds to `copies`
    (when given) the local copy ("blob:" URL) each chat's picture showed."""
    for index, dm in enumerate(chats):
        row = f".chat-row[data-chat-id='{dm['chat_id']}']"
        wait_for(lambda: row_laid_out(run, row), timeout=30, interval=0.2, what=f"the row of {dm['name']}")
        tapped = []

        def opened():
            # A row that moved as the list settled is tapped again.
            if shown_screen(run) == "screen-chat":
                return True
            if not tapped or time.monotonic() - tapped[-1] > 5:
                tapped.append(time.monotonic())
                run.script("document.querySelector(arguments[0]).scrollIntoView({block: 'center'});", row)
                run.session.find_element("css selector", row).click()
            return False

        wait_for(opened, timeout=45, interval=0.2, what=f"the chat {dm['name']}")
        if media:
            wait_for(lambda: run.script(
                "const p = document.querySelector(arguments[0]);"
                " return !!p && p.complete && p.naturalWidth > 0 && p.src.startsWith('blob:')"
                "   && document.querySelectorAll(arguments[1]).length === 2;", PICTURE, CLIPS),
                timeout=30, what=f"the picture (from its local copy) and both clips of {dm['name']}")
            if copies is not None:
                copies.append(run.script("return document.querySelector(arguments[0]).src;", PICTURE))
            # Clips show posters, with no player, until played.
            assert run.script("return document.querySelectorAll('#screen-chat video').length;") == 0
            if index == 0:
                run.screenshot("media-memory-a-media-chat")
        else:
            wait_for(lambda: run.script("return document.querySelectorAll('#screen-chat [data-msg-id]').length"
                                        " > 0;"), timeout=30, what=f"the rows of {dm['name']}")
        run.session.find_element("css selector", "#chat-back").click()
        wait_screen(run, "screen-chat-list")


# Answers, for each "blob:" URL of arguments[0], whether the page can still
# read it (a revoked URL fails to load).
COPIES_READABLE = """
const done = arguments[arguments.length - 1];
Promise.all(arguments[0].map((u) => fetch(u).then((r) => r.blob()).then(() => true, () => false))).then(done);
"""


def growth_over_chats(launch, home, stand_in, media, account, copies=None):
    """Opens and leaves `CHATS` chats of a fresh account; answers the web
    process's settled PSS growth in KiB and the run."""
    made = control(stand_in, "PUT", f"/state/large-account/{account}",
                   {"chats": CHATS, "messages": 6 * CHATS, "media": media})["dms"]
    seed_store(home, {"tavikaccountid_session": session_value(account, jwt_for(account))})
    run = launch(PROGRAM, env=stand_in.env, home=home, own_bus=False)
    wait_screen(run, "screen-home-feed")
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")
    wait_for(lambda: rows_laid_out(run, CHATS), timeout=60, interval=0.2, what="every chat's row")
    web = wait_for(lambda: next(iter(web_processes(run.process.pid)), None), timeout=10, what="the web process")
    before = settled_pss_kib(web)
    open_each_chat(run, made, media, copies)
    after = settled_pss_kib(web, after_s=COPIES_LET_GO_S)
    return after - before, run


def test_leaving_forty_media_chats_gives_their_memory_back(launch, tmp_path, stand_in):
    text_home = tmp_path / "text"
    media_home = tmp_path / "media"
    os.makedirs(text_home)
    os.makedirs(media_home)
    text_growth, text_run = growth_over_chats(launch, text_home, stand_in, False, "tavikaccountid61")
    assert text_run.close() == 0
    copies = []
    media_growth, run = growth_over_chats(launch, media_home, stand_in, True, OWN, copies)
    run.screenshot("media-memory-after-forty-chats")
    # What the page held for the chats it left is let go: none of their
    # pictures' local copies can be read any more, so neither the copies'
    # bytes nor the engine's entries for them are kept for a later pass.
    assert len(copies) == CHATS
    run.session.set_script_timeout(60)
    wait_for(lambda: not any(run.session.execute_async_script(COPIES_READABLE, copies)), timeout=60, interval=1,
             what="the left chats' copies let go")
    print(f"web process PSS after 40 chats: text +{text_growth} KiB, media +{media_growth} KiB")
    assert media_growth - text_growth <= MEDIA_OVER_TEXT_KIB, (text_growth, media_growth)
    assert run.close() == 0
