"""Media in the page's own storage, in the real web engine against the
stand-in's media service: a download cut off halfway continues where it
stopped, byte for byte; the chat list's pictures come back after a restart
from the page's cache, without copying them again."""

import hashlib
import json
import os
import time
import urllib.request
from pathlib import Path

from conftest import (
    PROGRAM,
    chat_message_value,
    control,
    control_get,
    direct_chat_seed,
    seed_store,
    session_value,
    wait_for,
)
from test_chat_list import jwt_for
from test_first_screens import click_tab, wait_screen

OWN = "tavikaccountid6"
PRELUDE = (Path(__file__).resolve().parents[2] / "src/ui/resumable_download/prelude/page/resumable_dl.js").read_text()
DOWNLOAD_PATH = "/v1/media/blob/generations/"


def seed_blob(stand_in, name, data, content_type="application/octet-stream"):
    request = urllib.request.Request(
        f"{stand_in.info['control']}/state/media/blobs/{name}",
        data=data,
        headers={"Content-Type": content_type},
        method="PUT",
    )
    with urllib.request.urlopen(request, timeout=30) as answer:
        return json.load(answer)["url"]


def page_download(run, url):
    """One call of the page's downloader: whether it gave a file, the file's
    size and SHA-256, and the size of the partial it keeps."""
    run.session.set_script_timeout(120)
    return run.session.execute_async_script(
        "const done = arguments[arguments.length - 1]; const url = arguments[0];\n"
        "(async () => {\n" + PRELUDE + "\n"
        "  const blob = await window.__app_resumable_dl.fetch(url, {});\n"
        "  let sha256 = null;\n"
        "  if (blob) {\n"
        "    const digest = await crypto.subtle.digest('SHA-256', await blob.arrayBuffer());\n"
        "    sha256 = Array.from(new Uint8Array(digest)).map((b) => b.toString(16).padStart(2, '0')).join('');\n"
        "  }\n"
        "  const partial = await new Promise((resolve) => {\n"
        "    const open = indexedDB.open('app-partial-downloads');\n"
        "    open.onsuccess = () => {\n"
        "      const get = open.result.transaction('parts').objectStore('parts').get(url);\n"
        "      get.onsuccess = () => { open.result.close(); resolve(get.result ? get.result.size : null); };\n"
        "      get.onerror = () => resolve('unreadable');\n"
        "    };\n"
        "    open.onerror = () => resolve('unopened');\n"
        "  });\n"
        "  return { got: blob !== null, size: blob ? blob.size : null, sha256, partial };\n"
        "})().then(done, (e) => done({ error: String(e) }));",
        url,
    )


def test_a_cut_download_continues_where_it_stopped(launch, stand_in):
    data = os.urandom(20_000_000)
    url = seed_blob(stand_in, "big.bin", data)
    name_path = DOWNLOAD_PATH + "big.bin"
    stand_in.add_fault(
        {"service": "media", "path": name_path, "action": "truncate", "truncate_after": 9_000_000, "count": 1}
    )
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: run.has_element("app-frame"), timeout=30, what="the page")

    first = page_download(run, url)
    assert first == {"got": False, "size": None, "sha256": None, "partial": 9_000_000}

    second = page_download(run, url)
    assert second == {"got": True, "size": 20_000_000, "sha256": hashlib.sha256(data).hexdigest(), "partial": None}

    gets = [r for r in stand_in.requests("media", name_path) if r["method"] == "GET"]
    ranges = [dict(r["headers"]).get("range") for r in gets]
    assert ranges == [None, "bytes=9000000-"]
    # Nothing lost, nothing sent twice.
    assert control_get(stand_in, "state/media/blobs/big.bin")["served"] == 20_000_000


def media_downloads(stand_in, mode):
    """The paths of the downloads the media service was asked for in one
    fetch mode: "cors" for the page's copying, "no-cors" for an img load."""
    answered = control_get(stand_in, "requests?service=media")["requests"]
    return [
        r["path"]
        for r in answered
        if r["method"] == "GET" and r["path"].startswith(DOWNLOAD_PATH) and dict(r["headers"]).get("sec-fetch-mode") == mode
    ]


def peer_picture_downloads(stand_in, made):
    """The copies made of the peers' pictures. (Home's lines copy the
    pictures their messages show as well, as their chats do, if Home drew
    them before the chat list was opened.)"""
    pictures = {DOWNLOAD_PATH + f"avatar-{d['peer']}.png" for d in made["dms"]}
    return [path for path in media_downloads(stand_in, "cors") if path in pictures]


def avatar_sources(run):
    """[chat id, the picture's src, its decoded width] per row."""
    return run.script(
        "return Array.from(document.querySelectorAll('#chat-list-rows .chat-row')).map(r => {"
        " const img = r.querySelector('.chat-row-avatar img');"
        " return [r.dataset.chatId, img ? img.getAttribute('src') : null, img ? img.naturalWidth : 0]; });"
    )


def peer_pictures(run, made):
    """{chat id: src} of the peers' pictures that have been drawn."""
    chats = {d["chat_id"] for d in made["dms"]}
    return {chat: src for chat, src, width in avatar_sources(run) if chat in chats and width == 96}


def show_chat_list(run, made):
    click_tab(run, 1)
    wait_screen(run, "screen-chat-list")

    def all_cached():
        shown = peer_pictures(run, made)
        return len(shown) == len(made["dms"]) and all(src and src.startswith("blob:") for src in shown.values())

    wait_for(all_cached, timeout=45, what="every peer's picture from the page's cache")


def test_pictures_come_back_from_the_page_cache_after_a_restart(launch, home, stand_in):
    made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
    seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt_for(OWN))})

    first = launch(PROGRAM, env=stand_in.env)
    show_chat_list(first, made)
    assert sorted(peer_picture_downloads(stand_in, made)) == sorted(
        DOWNLOAD_PATH + f"avatar-{d['peer']}.png" for d in made["dms"]
    ), "each picture copied once"
    assert first.close() == 0

    control(stand_in, "DELETE", "/requests")
    second = launch(PROGRAM, env=stand_in.env)
    show_chat_list(second, made)
    second.screenshot("media_cache_pictures_after_restart")
    # The copies came from the page's storage. (The first paint binds the
    # network address until the copy answers a moment later; whether that
    # img load reaches the service is up to the engine's HTTP cache.)
    assert peer_picture_downloads(stand_in, made) == []
    assert second.close() == 0


def test_a_played_video_in_view_twice_is_fetched_once_and_plays_from_its_copy(launch, home, stand_in):
    # 20 MB in place of 200: the counts and the timing below are the same.
    data = os.urandom(20_000_000)
    url = seed_blob(stand_in, "clip.mp4", data, "video/mp4")
    name_path = DOWNLOAD_PATH + "clip.mp4"
    own, peer = "tavikaccountid5", 8
    now = int(time.time())
    marker = f"[file:{url}|video/mp4|clip.mp4|20 MB]"
    messages = [chat_message_value(1, marker, now - 900, False, 1001),
                chat_message_value(2, marker, now - 800, True, 1002),
                chat_message_value(3, "Hello from Eight", now - 600, False, 1003)]
    seed_store(home, direct_chat_seed(own, peer, "Eight", messages, now))
    # Every answer for the file comes after the cache's minute of cool-down,
    # so the chat opened again asks while the first copy is still under way.
    stand_in.add_fault({"service": "media", "method": "GET", "path": name_path, "action": "delay",
                        "delay_ms": 75_000})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    def open_chat():
        line = "//*[@id='chat-messages-scroll']//*[contains(text(), 'Hello from Eight')]"
        wait_for(lambda: run.session.find_elements("xpath", line), timeout=30, what="the chat's line")
        run.session.find_element("xpath", line + "/ancestor::*[@data-msg-id][1]//*[@data-jump]").click()
        wait_screen(run, "screen-chat")
        # A clip is a poster until it is played.
        posters = "#chat-messages-scroll [data-clip-poster]"
        wait_for(lambda: len(run.session.find_elements("css selector", posters)) == 2, timeout=30,
                 what="both clips' posters")
        for poster in run.session.find_elements("css selector", posters):
            poster.click()
        wait_for(lambda: len(video_sources(run)) == 2, timeout=30, what="both videos")

    # Played, both wait for the one copy: no element streams the file beside it.
    open_chat()
    assert video_sources(run) == [None, None]
    started = time.monotonic()
    time.sleep(63)
    # In view again after the cool-down: the chat drawn anew asks for its copy
    # again, and shares the page's download under way.
    run.session.find_element("css selector", "#chat-back").click()
    wait_screen(run, "screen-home-feed")
    open_chat()
    assert video_sources(run) == [None, None], "the copy is not there yet"
    wait_for(lambda: copy_stored(run, url), timeout=120, interval=1, what="the copy in the page's storage")
    wait_for(lambda: all((s or "").startswith("blob:") for s in video_sources(run)), timeout=20,
             what="both videos playing from the copy")
    assert time.monotonic() - started > 60
    run.screenshot("media_cache_video_played_from_its_copy")
    assert media_downloads(stand_in, "cors") == [name_path], "one copy for both views and both tries"
    assert media_downloads(stand_in, "no-cors") == [], "no element fetched the file beside its copy"


def video_sources(run):
    return run.script(
        "return [...document.querySelectorAll('#chat-messages-scroll video[data-attachment=\"video\"]')]"
        ".map(v => v.getAttribute('src'));")


def copy_stored(run, url):
    """Whether the page's media cache holds a row for `url`."""
    return run.session.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "const open = indexedDB.open('app-media-cache');"
        "open.onsuccess = () => { try { const get = open.result.transaction('imgs').objectStore('imgs').getKey(arguments[0]);"
        " get.onsuccess = () => { open.result.close(); done(get.result !== undefined); };"
        " get.onerror = () => done(false); } catch (e) { done(false); } };"
        "open.onerror = () => done(false);", url)
