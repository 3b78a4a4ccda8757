#!/usr/bin/python3
"""A direct message arriving on the page's WebSocket until the chat list's
row shows it, beside plain JavaScript updating a row of its own from the
same frame.

The fixture program (the real App with probes) signs in as an account the
stand-in seeded with direct chats; the Chats tab shows the list. For each of
a few hundred Message frames from the peer of one chat, sent by the
stand-in, the page notes when the frame arrives on the WebSocket (a
listener that runs before the connect script's) and when the chat's row
shows the frame's body (a MutationObserver); beside it, in the same
listener's turn, plain JavaScript decodes the frame (length prefix,
WireFrame, Message, body) and writes the body and an unread count into a
row of its own. Both clocks start at the arrival.

The harness keeps its own WebDriver calls off the measured path: each one
goes through the program's main loop and the page's thread, and one issued
while a frame is on its way delays that frame (plain JavaScript, done within
the arrival's turn, never meets one). So it lets the page settle before a
frame is sent and looks for the row only QUIET_S after the stand-in sent it;
a frame slower than that still counts in full, since the page's own clocks
measure it.

Run it on a display with the private session bus of the end-to-end tests
(bench/README.md):

  NO_AT_BRIDGE=1 testing/virtual_display dbus-run-session \\
    --config-file=testing/e2e/session-bus.conf -- /usr/bin/python3 bench/bench_chat_list_frames.py build
"""

import argparse
import base64
import json
import shutil
import tempfile
import time
from pathlib import Path

from e2e_run import use_build

SNOWFLAKE_EPOCH_MS = 1_704_067_200_000
OWN = "tavikaccountid5"
WARMUP = 10
# Longer than nearly every frame takes, short enough for a few hundred frames.
QUIET_S = 0.03

PAGE_HOOKS = r"""
const samples = { host: [], js: [], pending: null, sockets: 0 };
window.__frameBench = samples;
const plain = document.createElement("div");
plain.style.display = "none";
plain.innerHTML = '<div class="row"><span class="title">Blake</span><span class="badge"></span>'
  + '<span class="preview"></span></div>';
document.body.appendChild(plain);
let unread = 0;
// WireFrame field 9 (Message), then its field 5 (body).
function field(bytes, start, end, wanted) {
  let i = start;
  const varint = () => { let v = 0, shift = 0, b; do { b = bytes[i++]; v += (b & 0x7f) * 2 ** shift; shift += 7; } while (b & 0x80); return v; };
  while (i < end) {
    const key = varint();
    const type = key & 7;
    if (type === 0) { varint(); continue; }
    if (type === 2) { const n = varint(); if ((key >>> 3) === wanted) return [i, i + n]; i += n; continue; }
    if (type === 1) { i += 8; continue; }
    if (type === 5) { i += 4; continue; }
    return null;
  }
  return null;
}
function plainUpdate(buffer, arrived) {
  const bytes = new Uint8Array(buffer);
  const length = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
  const message = field(bytes, 4, 4 + length, 9);
  if (!message) return;
  const body = field(bytes, message[0], message[1], 5);
  if (!body) return;
  const text = new TextDecoder().decode(bytes.subarray(body[0], body[1]));
  const row = plain.firstChild;
  row.querySelector(".preview").textContent = text;
  row.querySelector(".badge").textContent = String(++unread);
  samples.js.push(performance.now() - arrived);
}
const Native = window.WebSocket;
window.WebSocket = class extends Native {
  constructor(...args) {
    super(...args);
    samples.sockets += 1;
    this.addEventListener("message", (event) => {
      const arrived = performance.now();
      if (samples.pending) samples.pending.arrived = arrived;
      const data = event.data;
      queueMicrotask(() => { if (data instanceof ArrayBuffer) plainUpdate(data, arrived); });
    });
  }
};
new MutationObserver(() => {
  const p = samples.pending;
  if (!p || p.arrived === undefined) return;
  const row = document.querySelector(`.chat-row[data-chat-id="${p.chat}"] .chat-row-preview`);
  if (row && row.textContent === p.body) {
    samples.host.push(performance.now() - p.arrived);
    samples.pending = null;
  }
}).observe(document.body, { subtree: true, childList: true, characterData: true });
"""


def percentile(values, p):
    values = sorted(values)
    return values[min(len(values) - 1, int(p * (len(values) - 1) + 0.5))] if values else 0.0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build", type=Path)
    parser.add_argument("--frames", type=int, default=300)
    args = parser.parse_args()
    use_build(args.build)
    from conftest import FIXTURE, Run, StandIn, control, seed_store, session_value, wait_for  # noqa: E402

    def jwt(account):
        part = lambda v: base64.urlsafe_b64encode(json.dumps(v).encode()).decode().rstrip("=")  # noqa: E731
        return ".".join((part({"alg": "none"}), part({"tavikaccountid": account}), "sig"))

    stand_in = StandIn()
    home = Path(tempfile.mkdtemp(prefix="bench-chat-list-frames-"))
    run = None
    try:
        made = control(stand_in, "PUT", f"/state/demo-account/{OWN}")
        seed_store(home, {"tavikaccountid_session": session_value(OWN, jwt(OWN))})
        run = Run(FIXTURE, home, "bench-chat-list-frames", ["--app"], stand_in.env).start()
        run.wait_text("store-ready", "ready")
        run.script(PAGE_HOOKS)
        # A session opened before the hooks were in place would go unseen:
        # it is closed, and the channel opens anew through the hooked class.
        run.script("if (window.__twt) window.__twt.close();")
        run.session.find_element("id", "open-realtime").click()
        wait_for(lambda: run.script("return window.__twState === 'open' && window.__frameBench.sockets > 0;"),
                 timeout=30, what="a realtime session through the hooked WebSocket")
        run.script("document.getElementById('open-realtime').parentElement.parentElement.style.display = 'none';")
        run.session.find_element(
            "css selector", "#app-frame > div:nth-child(2) > div:nth-child(2) > div:nth-child(2)").click()
        chat = made["dms"][0]
        wait_for(lambda: run.script(f"return !!document.querySelector('.chat-row[data-chat-id=\"{chat['chat_id']}\"]');"),
                 timeout=30, what="the chat's row")
        wait_for(lambda: any(s["open"] for s in control(stand_in, "GET", "/realtime")["sessions"]), timeout=20,
                 what="a realtime session")
        # The first frames after the channel opened are not counted: they meet
        # the page's and the engine's first runs of every path.
        for n in range(args.frames + WARMUP):
            body = f"ping {n}"
            run.script("window.__frameBench.pending = {chat: arguments[0], body: arguments[1]};", chat["chat_id"], body)
            time.sleep(QUIET_S)
            ms = int(time.time() * 1000)
            frame = {"message": {"channelId": chat["chat_id"], "authorId": chat["peer"], "authorSlug": "peer",
                                 "messageId": str(((ms - SNOWFLAKE_EPOCH_MS) << 22) | (n & 0x3FFFFF)), "body": body}}
            control(stand_in, "POST", "/realtime/send", {"frames": [frame]})
            time.sleep(QUIET_S)
            wait_for(lambda: run.script("return window.__frameBench.pending === null;"), timeout=30,
                     what=f"frame {n} on the row")
        samples = run.script("return window.__frameBench;")
    finally:
        if run is not None:
            run.stop()
        stand_in.stop()
        shutil.rmtree(home, ignore_errors=True)

    host, js = samples["host"][WARMUP:], samples["js"][WARMUP:]
    print(f"{len(host)} direct messages, WebSocket arrival -> the row shows it:")
    print(f"  chat list   p50 {percentile(host, 0.5):6.2f} ms  p99 {percentile(host, 0.99):6.2f} ms  "
          f"max {max(host):6.2f} ms")
    print(f"  plain JS    p50 {percentile(js, 0.5):6.2f} ms  p99 {percentile(js, 0.99):6.2f} ms  "
          f"max {max(js):6.2f} ms")
    # The page's clock ticks in whole milliseconds: a mean says more than a p50 of 0.
    print(f"  means: chat list {sum(host) / len(host):.2f} ms, plain JS {sum(js) / len(js):.2f} ms; "
          f"p99 under 8 ms: {'yes' if percentile(host, 0.99) < 8 else 'no'}")


if __name__ == "__main__":
    main()
