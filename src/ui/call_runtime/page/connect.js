// The realtime session. Runs as the body of the connect script after
// twHost, twToken, twDevice (both percent-encoded), twCap and twGen (this
// connect's generation). Reports to the native side, one text per send:
// "wt-unsupported", "open", "f:" + lower-case hex per inbound frame, and
// "closed" once when the session ends. Resolves only then, so the channel
// lives as long as the session.

// A session that is not ours was left behind by a connect the native side no
// longer follows: end it, or the channel would stay silent for good.
if (window.__twState === "open" || window.__twState === "connecting") {
  const stale = window.__twt;
  window.__twState = "closed";
  window.__twt = null;
  window.__twW = null;
  window.__twGen = undefined;
  try {
    if (stale) stale.close();
  } catch (_) {}
}

if (typeof WebSocket === "undefined") {
  veltra.send("wt-unsupported");
  return;
}

window.__twState = "connecting";
window.__twGen = twGen;
// A later connect may own the globals by the time this session ends.
const ours = () => window.__twGen === twGen;

const hexDigits = new TextEncoder().encode("0123456789abcdef");
const asciiText = new TextDecoder();
function hexOf(bytes) {
  const out = new Uint8Array(bytes.length * 2);
  for (let i = 0; i < bytes.length; i++) {
    out[i * 2] = hexDigits[bytes[i] >> 4];
    out[i * 2 + 1] = hexDigits[bytes[i] & 15];
  }
  return asciiText.decode(out);
}

await new Promise((resolve) => {
  let ended = false;
  let ws = null;
  // The reassembly buffer: bytes [start, end) of buf are not yet a whole frame.
  let buf = new Uint8Array(0);
  let start = 0;
  let end = 0;

  const finish = () => {
    if (ended) return;
    ended = true;
    buf = new Uint8Array(0);
    start = end = 0;
    if (ours()) {
      window.__twState = "closed";
      window.__twW = null;
      window.__twt = null;
    }
    veltra.send("closed");
    resolve();
  };
  const fail = (error) => {
    console.error("[twt] " + (error && error.message !== undefined ? error.message : String(error)));
    try {
      if (ws) ws.close();
    } catch (_) {}
    finish();
  };

  const append = (chunk) => {
    if (end + chunk.length > buf.length) {
      const kept = end - start;
      const grown = kept + chunk.length > buf.length ? new Uint8Array(Math.max(kept + chunk.length, buf.length * 2, 64)) : buf;
      grown.set(buf.subarray(start, end), 0);
      buf = grown;
      start = 0;
      end = kept;
    }
    buf.set(chunk, end);
    end += chunk.length;
  };

  const take = () => {
    while (end - start >= 4) {
      const length = (buf[start] | (buf[start + 1] << 8) | (buf[start + 2] << 16) | (buf[start + 3] << 24)) >>> 0;
      if (length > twCap) throw new Error("frame exceeds cap");
      if (end - start < 4 + length) return;
      veltra.send("f:" + hexOf(buf.subarray(start + 4, start + 4 + length)));
      start += 4 + length;
    }
    if (start === end) start = end = 0;
  };

  try {
    ws = new WebSocket("wss://" + twHost + "/webtransport?access_token=" + twToken + "&device=" + twDevice);
    ws.binaryType = "arraybuffer";
    window.__twt = { close: () => ws.close(1000) };
    ws.onopen = () => {
      if (ended) return;
      const writer = {
        write: (b) => {
          if (ws.readyState !== 1) return Promise.reject(new Error("session is not open"));
          ws.send(b);
          return Promise.resolve();
        },
      };
      if (ours()) {
        window.__twW = writer;
        window.__twState = "open";
      }
      veltra.send("open");
    };
    ws.onmessage = (event) => {
      if (ended || typeof event.data === "string") return;
      try {
        append(new Uint8Array(event.data));
        take();
      } catch (error) {
        fail(error);
      }
    };
    ws.onerror = () => {
      if (!ended) console.error("[twt] the connection failed");
      finish();
    };
    ws.onclose = () => finish();
  } catch (error) {
    fail(error);
  }
});
