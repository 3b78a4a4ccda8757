"""The Settings tab's Devices, Location and Block list pages in the real
program against the stand-in: a seeded device is signed out and its row goes
without a reload; Detect finds the position through the IP-location services
(the first refuses with success false, the second answers numeric texts),
stores it and shows the map frame; a blocked account is unblocked."""

import json
import time

from conftest import PROGRAM, click_settled, control, seed_store, session_value, stored_values, wait_for
from test_first_screens import click_tab, wait_screen
from test_friend_graph import token_of

A = "tavikaccountid5"
OWN_DEVICE = "0" * 32
LOBBY_KEY = "app.chat.lobby"


def present(run, selector):
    return run.script("return !!document.querySelector(arguments[0]);", selector)


def text_of(run, selector):
    return run.script("const e = document.querySelector(arguments[0]); return e ? e.innerText : null;", selector)


def open_settings_page(run, entry, page):
    click_tab(run, 3)
    wait_screen(run, "screen-contacts")
    if present(run, "#settings-back"):
        run.session.find_element("id", "settings-back").click()
    wait_for(lambda: present(run, "[data-settings-root]"), what="the settings root")
    click_settled(run, run.session.find_element("id", entry))
    wait_for(lambda: present(run, f'[data-settings-page="{page}"]'), what=page)


def test_devices_location_and_block_list_pages(launch, home, stand_in):
    now = int(time.time())
    stand_in.put_state(f"devices/{A}", [
        {"device_id": OWN_DEVICE, "platform_label": "macOS", "last_seen_unix": now - 20},
        {"device_id": "old phone/1", "platform_label": "Android", "last_seen_unix": now - 3 * 3600},
        {"device_id": "tablet", "platform_label": " ", "last_seen_unix": now - 600},
    ])
    stand_in.put_state("devices-signout", {"ok": True})
    stand_in.put_state("ip-location", {"answers": [
        {"json": {"success": False, "latitude": 48.8566, "longitude": 2.3522}},
        {"json": {"latitude": "1.5", "longitude": "103.25"}},
        {"status": 500}, {"status": 500}, {"status": 500},
    ]})
    stand_in.put_state("reverse-geocode", {"locality": "Downtown Core", "city": "Singapore",
                                           "principalSubdivision": None, "countryName": "Singapore", "status": None})
    graph = {"sent": [], "received": [], "accepted": [], "removed": [], "blocked": ["tavikaccountid8", "tavikaccountid3"],
             "blocked_rich": [{"tavikaccountid": "tavikaccountid8"}, {"tavikaccountid": "tavikaccountid3"}]}
    control(stand_in, "PUT", "/state/friend-graph", {"text": json.dumps(graph)})
    seed_store(home, {"tavikaccountid_session": session_value(A, token_of(A))})
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")

    # Devices: this one marked, a blank label named, the slash-bearing id signed out.
    open_settings_page(run, "settings-entry-devices", "settings-page-my-devices")
    wait_for(lambda: present(run, "#my-devices"), what="the device list")
    own = text_of(run, f'[data-device-row="{OWN_DEVICE}"]')
    assert "macOS" in own and "(this device)" in own, own
    assert "Unknown device" in text_of(run, '[data-device-row="tablet"]')
    run.screenshot("settings-devices")
    click_settled(run, run.session.find_element("css selector", '[data-device-signout="old phone/1"]'))
    wait_for(lambda: not present(run, '[data-device-row="old phone/1"]'), what="the signed-out row to go")
    sent = stand_in.requests("chat_api", "/v1/me/devices/old phone/1/signout")
    assert [r["raw_path"] for r in sent] == ["/v1/me/devices/old%20phone%2F1/signout"], sent
    assert len(stand_in.requests("chat_api", "/v1/me/devices")) == 1
    assert present(run, f'[data-device-row="{OWN_DEVICE}"]')
    run.screenshot("settings-devices-signed-out")

    # Location: Detect falls back to the IP services and draws the map.
    open_settings_page(run, "settings-entry-location", "settings-page-location")
    # The first start's lobby lookup has stored the lobby services' place by now.
    click_settled(run, run.session.find_element("id", "location-detect"))
    wait_for(lambda: text_of(run, "#location-label") == "1.50000, 103.25000", timeout=40,
             what="the detected location")
    assert text_of(run, "#location-method").startswith("Located via IP address \u00b7 Set ")
    assert text_of(run, "#location-place") == "Downtown Core, Singapore"
    src = run.script("return document.getElementById('app-lobby-embed').getAttribute('src');")
    assert src.startswith("https://") and "/maps/embed/v1/place?key=" in src, src
    assert src.endswith("&q=1.500000,103.250000&zoom=14"), src
    assert not present(run, "#location-status-modal")
    # The store writes its file a little later.
    stored = lambda: stored_values(home).get(LOBBY_KEY, b"")
    wait_for(lambda: b"1.50000, 103.25000" in stored(), timeout=20, what="the location in the store file")
    assert b"Downtown Core, Singapore" in stored()
    asked = stand_in.requests("reverse_geocode", "/data/reverse-geocode-client")
    assert len(asked) == 1, asked
    run.screenshot("settings-location-detected")
    click_settled(run, run.session.find_element("id", "location-back-to-pin"))

    # Block list: both blocks listed in id order; one unblocked.
    open_settings_page(run, "settings-entry-block-list", "settings-page-block-list")
    wait_for(lambda: present(run, '[data-blocked-row="tavikaccountid8"]'), what="the blocked rows")
    ids = run.script("return [...document.querySelectorAll('[data-blocked-row]')].map(e => e.dataset.blockedRow);")
    assert ids == ["tavikaccountid3", "tavikaccountid8"], ids
    run.screenshot("settings-block-list")
    click_settled(run, run.session.find_element("css selector", '[data-unblock="tavikaccountid8"]'))
    wait_for(lambda: not present(run, '[data-blocked-row="tavikaccountid8"]'), what="the unblocked row to go")
    assert present(run, '[data-blocked-row="tavikaccountid3"]')
    run.screenshot("settings-block-list-unblocked")
    assert run.close() == 0
