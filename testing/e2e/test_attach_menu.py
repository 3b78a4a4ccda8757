"""The attachment menu in the real program: a direct chat opened from the
Home feed, the composer's attach button, then Photo/Video with a picture the
test picks in the web engine's chooser: its placeholder row
shows at once, the page uploads it to the stand-in's media service and the
message goes out with the picture's lasting address. Then Contact: the
picker lists the friend, and a click shares the friend's handle. Location
asks the stand-in's IP-location services in turn; without a device
position the dialog offers the approximate place, which goes out as a maps
link. With a device position (the test configuration's fixed one) the
dialog offers the accurate place as well."""

import io
import json
import time

from selenium.webdriver.remote.file_detector import UselessFileDetector

from conftest import (
    PROGRAM,
    chat_message_value,
    control,
    direct_chat_seed,
    env_with_device_position,
    proto_record,
    seed_store,
    wait_for,
)
from test_first_screens import wait_screen

OWN = "tavikaccountid5"
PEER_NUMBER = 8
CHAT = f"app-dm:{OWN}-tavikaccountid{PEER_NUMBER}"
FRIEND = "tavikaccountid9"

# Notes when a placeholder row first appears, however soon it is replaced.
WATCH_PENDING = """
window.__pendingSeen = false;
new MutationObserver(() => {
  if (document.querySelector('#chat-messages-scroll [data-pending-media]')) window.__pendingSeen = true;
}).observe(document.body, { childList: true, subtree: true, attributes: true });
"""


# Under WebDriver the engine hands a script's file chooser to the automation
# session, which closes it at once. So the chooser is held back here, and the
# test picks the file into the staging script's input as a user would in it.
HOLD_CHOOSER = """
const click = HTMLInputElement.prototype.click;
HTMLInputElement.prototype.click = function () {
  if (this.type !== 'file') return click.call(this);
  this.dataset.heldChooser = '1';
};
"""


def choose_in_chooser(run, path):
    held = "input[type=file][data-held-chooser]"
    wait_for(lambda: run.session.find_elements("css selector", held), what="the staging script's chooser")
    run.session.file_detector = UselessFileDetector()
    run.session.find_element("css selector", held).send_keys(str(path))


def picture_png():
    from PIL import Image  # Debian's python3-pil

    picture = Image.new("RGB", (640, 480), (200, 80, 40))
    out = io.BytesIO()
    picture.save(out, format="PNG")
    return out.getvalue()


def rows_reading(run, text):
    return run.script(
        "return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
        ".filter(r => r.textContent.includes(arguments[0])).length;",
        text,
    )


def open_chat(launch, home, stand_in, seed=None, env=None):
    """The program started on a stored direct chat with Eight, opened from
    its line in the Home feed (with `env` in place of the stand-in's);
    answers the running program."""
    now = int(time.time())
    hello = chat_message_value(1, "Hello from Eight", now - 600, False, 1001)
    seed_store(home, {**direct_chat_seed(OWN, PEER_NUMBER, "Eight", [hello], now), **(seed or {})})
    run = launch(PROGRAM, env=env or stand_in.env)
    wait_screen(run, "screen-home-feed")
    line = "//*[@id='chat-messages-scroll']//*[contains(text(), 'Hello from Eight')]"
    wait_for(lambda: run.session.find_elements("xpath", line), what="the chat's line in the Home feed")
    run.session.find_element("xpath", line + "/ancestor::*[@data-msg-id][1]//*[@data-jump]").click()
    wait_screen(run, "screen-chat")
    run.wait_element("chat-composer-input")
    return run


def open_attach_menu(run):
    run.session.find_element("css selector", "[data-app-test='composer-attach']").click()
    wait_for(lambda: run.session.find_elements("css selector", "[data-app-test='attach-menu']"), what="the menu")


def send_location_choice(run, stand_in, choice, coordinates):
    """Clicks the location dialog's `choice`; the service then holds one
    message, the maps link of `coordinates`, and the chat shows its row."""
    run.session.find_element("xpath", choice).click()
    embed_host = json.load(open(stand_in.info["config_file"]))["maps"]["embed_host"]
    link = f"https://{embed_host}/maps?q={coordinates}"
    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], what="the location's message")
    assert [m["body"] for m in sent] == [link]
    # The row shows the link or its map: either carries the coordinates.
    latitude = coordinates.split(",")[0]
    wait_for(lambda: run.script(
        "return [...document.querySelectorAll('#chat-messages-scroll [data-msg-id]')]"
        ".filter(r => r.innerHTML.includes(arguments[0])).length;", latitude) == 1, what="the location's row")



def friend_nina(stand_in):
    """Nina Park (@nina) as a friend: the stand-in's friend graph lists her, and
    the store keys returned hold her cached profile, as the friends pull leaves them."""
    friend = proto_record({1: FRIEND, 2: "Nina Park", 3: "nina", 10: int(time.time()) * 1000})  # CachedContact
    graph = {"sent": [], "received": [], "accepted": [FRIEND], "removed": [], "blocked": [],
             "accepted_rich": [{"tavikaccountid": FRIEND, "username": "nina", "tags": []}]}
    control(stand_in, "PUT", "/state/friend-graph", {"text": json.dumps(graph)})
    return {
        "app.contacts.accepted_friends.by_tavikaccountid": proto_record({1: [FRIEND]}),
        f"app.chat.profile_cache.{FRIEND}": friend,
        "app.chat.profile_cache_by_username.nina": friend,
        "app.chat.profile_cache_by_displayname.nina park": friend,
    }

def test_a_picked_photo_and_a_shared_contact_reach_the_service(launch, home, stand_in, tmp_path):
    png = picture_png()
    picked = tmp_path / "sunset.png"
    picked.write_bytes(png)

    seed = friend_nina(stand_in)
    # The chat's history on the service, which a sent message joins; the
    # refresh after a send brings the picture's message into the open list.
    stand_in.put_state(f"history/{CHAT}", {"rows": []})
    run = open_chat(launch, home, stand_in, seed)

    open_attach_menu(run)
    labels = run.script(
        "return [...document.querySelectorAll('[data-attach-entry]')].map(e => e.dataset.attachEntry);")
    assert labels == ["Photo/Video", "File", "Location", "Audio", "Contact"]
    run.screenshot("attach-menu-open")
    run.script(WATCH_PENDING)
    run.script(HOLD_CHOOSER)
    run.session.find_element("css selector", "[data-attach-entry='Photo/Video']").click()
    choose_in_chooser(run, picked)
    wait_for(lambda: run.script("return window.__pendingSeen;"), timeout=20, what="the placeholder row")

    sent = wait_for(lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], timeout=60,
                    what="the picture's message")
    assert len(sent) == 1, sent
    media_host = json.load(open(stand_in.info["config_file"]))["services"]["media_host"]
    body = sent[0]["body"]
    assert sent[0]["channel_id"] == CHAT
    assert body.startswith(f"[file:https://{media_host}/v1/media/blob/generations/"), body
    assert "|sunset.png|" in body, body
    uploads = control(stand_in, "GET", "/state/media/uploads")
    assert len(uploads["stored"]) == 1
    assert body.split("/v1/media/blob/generations/")[1].startswith(uploads["stored"][0]["content_hash"])
    wait_for(lambda: run.script(
        "return document.querySelectorAll('#chat-messages-scroll [data-pending-media]').length;") == 0,
        what="the placeholder to become the picture")

    # Contact: the picker lists the friend; a click shares the handle.
    open_attach_menu(run)
    run.session.find_element("css selector", "[data-attach-entry='Contact']").click()
    wait_for(lambda: run.session.find_elements("css selector", "[data-contact-row='Nina Park']"), what="the friend")
    run.session.find_element("css selector", "[data-contact-row='Nina Park']").click()
    text = ("📇 Shared contact: Nina Park (@nina)\nYou can message them or add them directly — this "
            "introduction bypasses their @username DM/friend setting.")
    wait_for(lambda: rows_reading(run, "Shared contact: Nina Park") == 1, what="the shared contact's row")
    sent = wait_for(lambda: (lambda m: m if len(m) == 2 else None)(
        control(stand_in, "GET", "/state/sent-messages")["messages"]), what="the contact's message")
    assert sent[1]["body"] == text
    assert not run.session.find_elements("css selector", "[data-app-test='contact-picker']")
    run.screenshot("attach-photo-and-contact-sent")
    assert run.close() == 0


def test_location_sends_the_approximate_place_as_a_maps_link(launch, home, stand_in):
    # The first service refuses, the second answers with texts.
    control(stand_in, "PUT", "/state/ip-location", {"answers": [
        {"json": {"success": False, "latitude": 1, "longitude": 2}},
        {"json": {"latitude": "-33.8688", "longitude": "151.2093"}},
        {"status": 503}, {"status": 503}, {"status": 503}]})
    run = open_chat(launch, home, stand_in)

    open_attach_menu(run)
    run.session.find_element("css selector", "[data-attach-entry='Location']").click()
    choice = "//*[@id='action-confirm']//button[text()='Send approximate location']"
    wait_for(lambda: run.session.find_elements("xpath", choice), timeout=30, what="the location dialog")
    title = run.script("return document.querySelector('#action-confirm h2').textContent;")
    assert title in ("Location unavailable", "Send this location?"), title
    assert len(stand_in.requests("ip_location_1", "/")) == 1
    assert len(stand_in.requests("ip_location_2", "/api/json")) == 1
    assert stand_in.requests("ip_location_3", "/json/") == [], "the second answer ended the search"
    run.screenshot("attach-location-dialog")
    send_location_choice(run, stand_in, choice, "-33.868800,151.209300")
    assert run.close() == 0


# The page asks for the device position itself, with no request of the
# user's running: the host answers with no position.
ASK_POSITION = """
const done = arguments[arguments.length - 1];
navigator.geolocation.getCurrentPosition(
  (p) => done({lat: p.coords.latitude}), (e) => done({code: e.code}), {timeout: 5000, maximumAge: 0});
"""


def test_location_sends_the_accurate_place_from_the_device_position(launch, home, stand_in, tmp_path):
    # The test configuration's fixed device position, given by the host
    # through the web engine.
    env = env_with_device_position(stand_in, tmp_path, 1.29027, 103.851959)
    control(stand_in, "PUT", "/state/ip-location", {"answers": [
        {"json": {"success": True, "latitude": 1.3521, "longitude": 103.8198}},
        {"status": 503}, {"status": 503}, {"status": 503}, {"status": 503}]})
    run = open_chat(launch, home, stand_in, env=env)

    open_attach_menu(run)
    run.session.find_element("css selector", "[data-attach-entry='Location']").click()
    choice = "//*[@id='action-confirm']//button[text()='Send accurate location']"
    wait_for(lambda: run.session.find_elements("xpath", choice), timeout=30, what="the location dialog")
    assert run.script("return document.querySelector('#action-confirm h2').textContent;") == "Send this location?"
    message = run.script("return document.querySelector('#action-confirm').textContent;")
    assert "Accurate GPS: 1.290270, 103.851959" in message, message
    assert "Approximate IP: 1.352100, 103.819800" in message, message
    labels = run.script(
        "return [...document.querySelectorAll('#action-confirm button')].map(b => b.textContent);")
    assert [label for label in labels if label.startswith("Send")] == [
        "Send approximate location", "Send accurate location", "Send approximate street view",
        "Send accurate street view"], labels
    run.screenshot("attach-location-accurate-dialog")
    send_location_choice(run, stand_in, choice, "1.290270,103.851959")
    run.screenshot("attach-location-accurate-sent")

    # The request has ended: a position asked for now gets none.
    answer = run.session.execute_async_script(ASK_POSITION)
    assert "lat" not in answer, answer
    assert run.close() == 0
