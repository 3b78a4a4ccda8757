"""A voice note recorded in the real program: the native recorder records a
live GStreamer test tone in place of a microphone (TAVIK_TEST_MICROPHONE=mock,
under WebDriver only; Xvfb has none) as Opus in WebM.
The round button of an empty composer opens the recording overlay; Stop
sends: the note shows at once as a pending upload, its bytes wait in the
page's staging store under its nonce, the outbox holds it, and the media
outbox uploads the recorded WebM and sends the voice message with its
lasting address."""

import json
import time

from conftest import control, stored_values, wait_for
from test_message_send import CHAT, open_direct_chat

OUTBOX_KEY = "app.chat.outbox"

# The keys of the page's attachment staging store, with each blob's type and size.
STAGED = """
const done = arguments[arguments.length - 1];
const request = indexedDB.open("app-chat-attach-raw", 1);
request.onupgradeneeded = () => request.result.createObjectStore("raw");
request.onerror = () => done({});
request.onsuccess = () => {
  const db = request.result;
  const store = db.transaction("raw").objectStore("raw");
  const keys = store.getAllKeys();
  const values = store.getAll();
  values.onsuccess = () => {
    const out = {};
    keys.result.forEach((key, at) => { out[key] = [values.result[at].type, values.result[at].size]; });
    db.close();
    done(out);
  };
};
"""


def pending_card(run):
    return run.script(
        "const c = document.querySelector('#chat-messages-scroll [data-pending-media=card]');"
        "return c ? c.textContent : null;"
    )


def test_a_recorded_note_shows_at_once_waits_in_the_outbox_and_is_sent(launch, home, stand_in):
    # Uploads are refused until the queued note has been seen waiting in the
    # outbox: a retry that beat the test to the store would empty it first.
    stand_in.add_fault({"service": "media", "path": "/v1/media/*", "method": "POST", "status": 503})
    # The chat's history on the service, which the sent note joins: the
    # refresh after the send brings it into the open list as a player.
    stand_in.put_state(f"history/{CHAT}", {"rows": []})
    run = open_direct_chat(launch, home, stand_in, {"TAVIK_TEST_MICROPHONE": "mock"})
    button = "[data-app-test='composer-action-button']"
    assert run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "voice"

    run.session.find_element("css selector", button).click()
    overlay = "[data-app-test='voice-note-overlay']"
    wait_for(lambda: run.script("return !!document.querySelector(arguments[0]);", overlay), what="the overlay")
    assert "Recording voice note" in run.script("return document.querySelector(arguments[0]).textContent;", overlay)
    wait_for(
        lambda: run.script("return document.querySelector('[data-app-test=voice-note-timer]').textContent;") == "00:01",
        what="the timer running",
    )
    run.screenshot("voice-note-recording")
    time.sleep(1.2)
    run.session.find_element("css selector", "[data-app-test='voice-note-stop']").click()

    wait_for(lambda: pending_card(run) is not None, timeout=20, what="the pending note in the list")
    assert "Voice message" in pending_card(run)
    assert not run.script("return !!document.querySelector(arguments[0]);", overlay)

    staged = wait_for(lambda: run.session.execute_async_script(STAGED), what="the staged note")
    [(nonce, (mime, size))] = staged.items()
    assert len(nonce) == 32
    assert mime == "audio/webm"
    assert size > 2000, "two seconds of Opus"
    outbox = wait_for(lambda: stored_values(home).get(OUTBOX_KEY), what="the stored outbox")
    assert f"[pending-voice:{nonce}|]".encode() in outbox
    assert CHAT.encode() in outbox
    run.screenshot("voice-note-pending")
    control(stand_in, "DELETE", "/faults")

    sent = wait_for(
        lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], timeout=90, what="the voice message"
    )
    assert len(sent) == 1, sent
    [message] = sent
    assert message["client_nonce"] == nonce
    assert message["channel_id"] == CHAT
    media_host = json.load(open(stand_in.info["config_file"]))["services"]["media_host"]
    assert message["body"].startswith(f"[voice:https://{media_host}/v1/media/blob/"), message["body"]
    [stored] = control(stand_in, "GET", "/state/media/uploads")["stored"]
    assert (stored["size"], stored["mime"]) == (size, "audio/webm")
    assert message["body"] == f"[voice:{stored['url']}]"

    # The open chat shows the sent note as a player in place of the pending card.
    wait_for(lambda: pending_card(run) is None
             and run.script("return !!document.querySelector('#chat-messages-scroll [data-voice]');"),
             timeout=30, what="the sent note shown as a player")
    run.screenshot("voice-note-sent")
    assert run.close() == 0
