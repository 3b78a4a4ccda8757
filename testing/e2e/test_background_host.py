"""The background host in the real program: the outbox loop, the return to
sign-in on a ban, group links handed over by a second start, and the image
guard."""

import subprocess
import time

from conftest import PROGRAM, proto_record, seed_store, session_value, stored_i64, stored_values, wait_for
from test_first_screens import shown_screen, wait_screen

OWN = "tavikaccountid7"
GROUP_CODE = "abcdefghjk"
CHANNEL = "11111111-2222-4333-8444-555555555555"


def outbox_value(nonce, channel_id, body):
    return proto_record({1: proto_record({1: nonce, 2: channel_id, 3: body})})  # OutboxEntriesList


def sends(stand_in):
    """The message sends (the self-notes sync reads the same path with GET)."""
    return [r for r in stand_in.requests("chat_api", "/v1/messages") if r["method"] == "POST"]


def stored_keys(run_home):
    return set(stored_values(run_home))


def test_a_seeded_outbox_entry_goes_out_once_and_the_back_off_settles_at_sixty(launch, home, stand_in):
    # The loop drains 3 s after start; the page's first focus asks for a
    # drain too, so the entry may go out earlier, but only once.
    seed_store(
        home,
        {"tavikaccountid_session": session_value(OWN), "app.chat.outbox": outbox_value("n-1", CHANNEL, "hi")},
    )
    started = time.monotonic()
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: sends(stand_in), timeout=20, what="the outbox send")
    assert time.monotonic() - started < 10
    wait_for(lambda: stored_i64(home, "app.chat.outbox.backoff_secs") == 60, timeout=30, what="the back-off")
    assert len(sends(stand_in)) == 1
    assert run.close() == 0


def test_a_banned_account_on_the_account_record_returns_to_sign_in(launch, home, stand_in):
    stand_in.add_fault(
        {"service": "chat_api", "path": "/v1/me", "status": 403, "body": {"error": "account_banned"}}
    )
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    run.screenshot("background-banned-sign-in")
    assert run.close() == 0


def second_start(run, *args):
    """Starts the program again with a URL, as the desktop does; it hands the URL to the running one."""
    env = {k: v for k, v in run.env.items() if k != "WEBKIT_INSPECTOR_SERVER"}
    done = subprocess.run([str(PROGRAM), *args], env=env, capture_output=True, timeout=30)
    return done.returncode


def test_a_group_link_from_a_second_start_joins_the_group_when_signed_in(launch, home, stand_in):
    stand_in.put_state("groups/grp1", {
            "group_id": "grp1",
            "name": "Walkers",
            "url_slug": GROUP_CODE,
            "searchable": False,
            "group_link_enabled": True,
        })
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    assert second_start(run, f"https://chat.tavik.invalid/g/{GROUP_CODE}") == 0
    wait_for(lambda: stand_in.requests("chat_api", f"/v1/group-links/{GROUP_CODE}/join"), what="the join")
    wait_screen(run, "screen-channel-select")
    run.screenshot("background-group-link-joined")
    assert run.close() == 0


def test_a_group_link_while_signed_out_is_only_stored(launch, home, stand_in):
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-sign-in")
    assert second_start(run, f"https://chat.tavik.invalid/g/{GROUP_CODE}") == 0
    wait_for(lambda: "app.chat.pending_group_link_slug" in stored_keys(home), what="the stored code")
    assert stand_in.requests("chat_api", f"/v1/group-links/{GROUP_CODE}/join") == []
    assert shown_screen(run) == "screen-sign-in"
    assert run.close() == 0


def test_a_broken_image_ends_as_the_placeholder(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: run.script("return window.__appImgGuardInit === true;"), what="the image guard")
    run.script(
        "const img = document.createElement('img');"
        "img.id = 'e2e-broken'; img.alt = 'x';"
        "img.src = 'https://127.0.0.1:9/missing.png';"
        "document.getElementById('app-frame').appendChild(img);"
    )
    wait_for(
        lambda: run.script("return document.getElementById('e2e-broken').dataset.appBroken === '1';"),
        timeout=30,
        what="the placeholder",
    )
    assert run.script("return document.getElementById('e2e-broken').src.startsWith('data:image/svg+xml');")
    run.screenshot("background-image-placeholder")
    assert run.close() == 0


# A 1x1 transparent PNG.
PIXEL_PNG = (
    "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg=="
)


def test_a_failing_blob_image_evicts_its_cached_row_and_reloads_from_its_address(launch, home, stand_in):
    # The image's network address is the stand-in's media host, answered with a
    # real picture; the blob it shows first is not an image.
    url = f"https://{stand_in.info['media']}/media/pic.png"
    stand_in.add_fault(
        {"service": "media", "path": "/media/pic.png", "status": 200, "content_type": "image/png",
         "body_base64": PIXEL_PNG}
    )
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    env = dict(stand_in.env)
    env["SPDLOG_LEVEL"] = "info,app::ui::app_background::ui_js_tasks=debug"
    run = launch(PROGRAM, env=env)
    wait_screen(run, "screen-home-feed")
    wait_for(lambda: run.script("return window.__appImgGuardInit === true;"), what="the image guard")
    # The media cache's row for the address, as the cache would have written it.
    run.script(
        "const open = indexedDB.open('app-media-cache', 1);"
        "open.onupgradeneeded = () => open.result.createObjectStore('imgs');"
        "open.onsuccess = () => {"
        "  const tx = open.result.transaction('imgs', 'readwrite');"
        "  tx.objectStore('imgs').put('cached bytes', arguments[0]);"
        "  tx.oncomplete = () => { open.result.close(); window.__e2eSeeded = true; };"
        "};",
        url,
    )
    wait_for(lambda: run.script("return window.__e2eSeeded === true;"), what="the seeded row")
    run.script(
        "const img = document.createElement('img');"
        "img.id = 'e2e-blob'; img.alt = 'x';"
        "img.dataset.appOrig = arguments[0];"
        "img.src = URL.createObjectURL(new Blob(['not a picture'], {type: 'image/png'}));"
        "document.getElementById('app-frame').appendChild(img);",
        url,
    )
    wait_for(lambda: f"evicted {url}" in run.log_text(), timeout=20, what="the native evict")
    wait_for(
        lambda: run.script(
            "const img = document.getElementById('e2e-blob');"
            "return img.complete && img.naturalWidth === 1 && img.src.startsWith(arguments[0]);",
            url,
        ),
        timeout=20,
        what="the reload from the address",
    )
    assert run.script("return document.getElementById('e2e-blob').src;") == url + "?_r=1"
    assert [r["query"] for r in stand_in.requests("media", "/media/pic.png")] == ["_r=1"]
    run.script(
        "const open = indexedDB.open('app-media-cache', 1);"
        "open.onsuccess = () => {"
        "  const get = open.result.transaction('imgs').objectStore('imgs').get(arguments[0]);"
        "  get.onsuccess = () => { window.__e2eRow = get.result === undefined ? 'gone' : 'kept'; };"
        "};",
        url,
    )
    wait_for(lambda: run.script("return window.__e2eRow;") is not None, what="the row lookup")
    assert run.script("return window.__e2eRow;") == "gone"
    run.screenshot("background-blob-image-reloaded")
    assert run.close() == 0


SYNC_PASS = ["/v1/me", "/v1/brainrots/inventory", "/v1/wallet", "/v1/me/dm-channels", "/v1/me/groups"]


def test_a_signed_in_start_runs_the_sync_pass_in_order_and_a_nameless_account_opens_onboarding(
    launch, home, stand_in
):
    # The stand-in reads the account from the bearer token, here the token itself.
    token_account = "e2e-token"
    stand_in.put_state(f"me/{token_account}", {"phone": "+6591234567", "username": "seven", "timezone_set_at": 1})
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    run = launch(PROGRAM, env=stand_in.env)
    wait_for(lambda: stand_in.requests("chat_api", "/v1/me/groups"), timeout=30, what="the group list")
    wait_screen(run, "screen-onboarding")
    seen = sorted(
        (r["time"], path) for path in SYNC_PASS for r in stand_in.requests("chat_api", path)
    )
    # Other tasks fetch the account record too; the pass's own steps follow its first fetch in order.
    order = [path for _, path in seen if path != "/v1/me"]
    assert order[:4] == SYNC_PASS[1:], seen
    assert seen[0][1] == "/v1/me"
    run.screenshot("background-sync-pass-onboarding")
    assert run.close() == 0
