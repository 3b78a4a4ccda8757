"""Queued attachments reach the media service from the real program. The
bytes are staged in the page's attachment staging store as a picker leaves
them (the pickers that stage them from a chat are other work: this test
stages them by script in a first run), then a second run starts with the
queued messages in its outbox; the outbox loop prepares each in the page,
the page PUTs it to the stand-in's media service, and the message goes out
with the object's lasting address."""

import base64
import hashlib
import io
import json
import ssl
import time
import urllib.request

from conftest import PROGRAM, control, proto_record, seed_store, session_value, wait_for
from test_first_screens import wait_screen

OWN = "tavikaccountid7"
CHANNEL = "8f14e45f-ceea-467f-a0e6-3a5c1b2d9e01"
BIG = "a1" * 16
PHOTO = "b2" * 16
BIG_SIZE = 30 * 1024 * 1024
PART = 8 * 1024 * 1024

# Puts one file into the attachment staging store under its id, as the
# pickers do. Arguments: id, name, type, and either a base64 text or a
# size whose bytes are 0, 1, ... 250, 0, ...
STAGE = """
const [id, name, type, base64, size] = arguments;
const done = arguments[arguments.length - 1];
let bytes;
if (base64) {
  bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
} else {
  bytes = new Uint8Array(size);
  for (let i = 0; i < size; i++) bytes[i] = i % 251;
}
const request = indexedDB.open("app-chat-attach-raw", 1);
request.onupgradeneeded = () => request.result.createObjectStore("raw");
request.onerror = () => done("open failed");
request.onsuccess = () => {
  const db = request.result;
  const tx = db.transaction("raw", "readwrite");
  tx.objectStore("raw").put(new File([bytes], name, { type }), id);
  tx.oncomplete = () => { db.close(); done("staged"); };
  tx.onerror = () => done("put failed");
};
"""


def picture_png():
    from PIL import Image  # Debian's python3-pil

    picture = Image.new("RGB", (2400, 1200), (30, 120, 200))
    out = io.BytesIO()
    picture.save(out, format="PNG")
    return out.getvalue()


def pending(nonce, body, queued_at, compress):
    fields = {1: nonce, 2: CHANNEL, 3: body, 6: queued_at}
    if compress:
        fields[9] = True
    return proto_record(fields)  # OutboxEntry


def placeholder_row(local_id, nonce, body, now):
    return proto_record({1: local_id, 2: body, 3: "09:41", 4: True, 11: now, 17: nonce})  # ChatMessage


def fetch_blob(stand_in, url):
    context = ssl.create_default_context(cafile=json.load(open(stand_in.info["config_file"]))["services"]["test_ca_file"])
    with urllib.request.urlopen(url, context=context, timeout=10) as answer:
        return answer.headers.get("Content-Type"), answer.read()


def test_a_large_file_goes_in_parts_and_a_photo_as_webp(launch, home, stand_in):
    seed_store(home, {"tavikaccountid_session": session_value(OWN)})
    png = picture_png()

    # The first run stages the bytes; the staging store outlives it.
    first = launch(PROGRAM, env=stand_in.env)
    wait_screen(first, "screen-home-feed")
    assert first.session.execute_async_script(STAGE, BIG, "big.pdf", "application/pdf", "", BIG_SIZE) == "staged"
    assert first.session.execute_async_script(
        STAGE, PHOTO, "p.png", "image/png", base64.b64encode(png).decode("ascii"), 0
    ) == "staged"
    assert first.close() == 0

    # One part PUT loses its connection; the page tries it again.
    stand_in.put_state("media/uploads", {"part_bytes": PART})
    stand_in.add_fault(
        {"service": "media", "path": "/v1/media/proxy-put-part/*", "method": "PUT", "action": "close", "count": 1}
    )
    now = int(time.time())
    photo_body = f"[pending-media:{PHOTO}|image/png|p.png|{len(png)}]"
    big_body = f"[pending-media:{BIG}|application/pdf|big.pdf|{BIG_SIZE}]"
    seed_store(
        home,
        {
            "app.chat.outbox": proto_record(
                {1: [pending(PHOTO, photo_body, 1, True), pending(BIG, big_body, 2, False)]}
            ),
            f"app.chat.messages.{CHANNEL}": proto_record(
                {1: (now + 10 * 86_400) * 1000, 2: [placeholder_row(1, PHOTO, photo_body, now),
                                                     placeholder_row(2, BIG, big_body, now)]}
            ),
        },
    )
    run = launch(PROGRAM, env=stand_in.env)
    wait_screen(run, "screen-home-feed")
    sent = wait_for(
        lambda: (lambda m: m if len(m) == 2 else None)(control(stand_in, "GET", "/state/sent-messages")["messages"]),
        timeout=120,
        what="both messages sent",
    )
    by_nonce = {m["client_nonce"]: m for m in sent}
    uploads = control(stand_in, "GET", "/state/media/uploads")
    stored = {u["content_hash"]: u for u in uploads["stored"]}
    assert len(uploads["stored"]) == 2, uploads

    big = bytes((i % 251) for i in range(BIG_SIZE))
    big_hash = hashlib.sha256(big).hexdigest()
    assert stored[big_hash]["size"] == BIG_SIZE, "the service joined the parts to the same hash"
    media_host = json.load(open(stand_in.info["config_file"]))["services"]["media_host"]
    prefix = f"https://{media_host}/v1/media/blob/generations/"
    assert by_nonce[BIG]["body"].startswith(f"[file:{prefix}{big_hash}/"), by_nonce[BIG]["body"]
    assert by_nonce[BIG]["body"].endswith("|application/pdf|big.pdf|31457280]")
    [session] = uploads["sessions"]
    assert session["puts"] == [1, 2, 3, 4], "each part arrived once; the dropped one was sent again"
    media_requests = control(stand_in, "GET", "/requests?service=media")["requests"]
    part_puts = [r for r in media_requests if r["path"].startswith("/v1/media/proxy-put-part/") and r["method"] == "PUT"]
    assert len(part_puts) == 5, "four parts and the one whose connection dropped"
    for part in part_puts:
        names = {name for name, _ in part["headers"]}
        assert "authorization" not in names and "x-app-device" not in names

    [photo] = [u for u in uploads["stored"] if u["content_hash"] != big_hash]
    assert photo["mime"] == "image/webp"
    content_type, webp = fetch_blob(stand_in, by_nonce[PHOTO]["body"][len("[file:"):].split("|")[0])
    assert content_type == "image/webp"
    assert webp[:4] == b"RIFF" and webp[8:12] == b"WEBP"
    assert hashlib.sha256(webp).hexdigest() == photo["content_hash"]
    assert uploads["relay_puts"] == 1, "the photo went in one PUT"

    # Nothing is sent twice; the staged files are gone.
    time.sleep(3)
    assert len(control(stand_in, "GET", "/state/sent-messages")["messages"]) == 2
    left = run.session.execute_async_script(
        """
        const done = arguments[arguments.length - 1];
        const request = indexedDB.open("app-chat-attach-raw", 1);
        request.onsuccess = () => {
          const keys = request.result.transaction("raw").objectStore("raw").getAllKeys();
          keys.onsuccess = () => { request.result.close(); done(keys.result.length); };
        };
        request.onerror = () => done(-1);
        """
    )
    assert left == 0
    run.screenshot("media-upload-sent")
    assert run.close() == 0
