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
