"""A voice note recorded in the real program: the engine's mock microphone
(TAVIK_TEST_MICROPHONE=mock, under WebDriver only) stands in for a device.
This engine build grants the microphone but its MediaRecorder refuses to
start (no usable encoder here), so the first test checks what the user
then sees, and the second puts a recorder of its own into the page, over
the granted stream, to follow the note through the program.
The round button of an empty composer opens the recording overlay; Stop
sends: the note shows at once as a pending upload, its bytes wait in the
page's staging store under its nonce, the outbox holds it, and the media
outbox uploads it and sends the voice message with its lasting address."""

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


# A recorder over the granted stream that hands over a fixed MP4 chunk.
PAGE_RECORDER = """
class PageRecorder {
  static isTypeSupported(type) { return type === "audio/mp4"; }
  constructor(stream, options) {
    this.stream = stream;
    this.mimeType = (options && options.mimeType) || "audio/mp4";
    this.state = "inactive";
  }
  start() { this.state = "recording"; }
  stop() {
    this.state = "inactive";
    const bytes = new Uint8Array(2048);
    for (let i = 0; i < bytes.length; i++) bytes[i] = i % 251;
    setTimeout(() => {
      this.ondataavailable({ data: new Blob([bytes], { type: this.mimeType }) });
      this.onstop();
    }, 0);
  }
}
window.MediaRecorder = PageRecorder;
"""


def test_without_a_working_recorder_the_user_is_told(launch, home, stand_in):
    run = open_direct_chat(launch, home, stand_in, {"TAVIK_TEST_MICROPHONE": "mock"})
    run.session.find_element("css selector", "[data-app-test='composer-action-button']").click()
    wait_for(
        lambda: "Voice recording isn't available on this device." in run.script("return document.body.innerText;"),
        what="the toast",
    )
    assert pending_card(run) is None
    run.screenshot("voice-note-unavailable")
    assert run.close() == 0


def test_a_recorded_note_shows_at_once_waits_in_the_outbox_and_is_sent(launch, home, stand_in):
    # The first upload attempt is refused for now, so the queued note can be seen waiting.
    stand_in.add_fault({"service": "media", "path": "/v1/media/*", "method": "POST", "status": 503, "count": 1})
    run = open_direct_chat(launch, home, stand_in, {"TAVIK_TEST_MICROPHONE": "mock"})
    button = "[data-app-test='composer-action-button']"
    assert run.script("return document.querySelector(arguments[0]).dataset.role;", button) == "voice"
    run.script(PAGE_RECORDER)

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
    assert (mime, size) == ("audio/mp4", 2048)
    outbox = wait_for(lambda: stored_values(home).get(OUTBOX_KEY), what="the stored outbox")
    assert f"[pending-voice:{nonce}|]".encode() in outbox
    assert CHAT.encode() in outbox
    run.screenshot("voice-note-pending")

    sent = wait_for(
        lambda: control(stand_in, "GET", "/state/sent-messages")["messages"], timeout=90, what="the voice message"
    )
    assert len(sent) == 1, sent
    [message] = sent
    assert message["client_nonce"] == nonce
    assert message["channel_id"] == CHAT
    media_host = json.load(open(stand_in.info["config_file"]))["services"]["media_host"]
    assert message["body"].startswith(f"[voice:https://{media_host}/v1/media/blob/"), message["body"]
    assert run.close() == 0
