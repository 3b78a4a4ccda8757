// The realtime connect and flush scripts in a jsdom page with a fake
// WebSocket: framing, the cap, one "closed", generations and the flush count.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { describe, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../veltra/page/test");
const { JSDOM } = createRequire(path.join(nodeModulesHome, "package.json"))("jsdom");

const connectBody = readFileSync(path.join(here, "../page/connect.js"), "utf8");
const flushBody = readFileSync(path.join(here, "../page/flush.js"), "utf8");
const CAP = 4194304;

// The native side's prefix, as page_scripts.cpp writes it.
const connectScript = (gen, cap = CAP) =>
  `const twHost = "127.0.0.1:9", twToken = "t%2B1", twDevice = "${"0".repeat(32)}", twCap = ${cap}, twGen = ${gen};\n` +
  connectBody;
const flushScript = (hexes) => `const hs = [${hexes.map((h) => JSON.stringify(h)).join(",")}];\n` + flushBody;

function startPage({ withWebSocket = true } = {}) {
  const dom = new JSDOM(`<!DOCTYPE html><body></body>`, { runScripts: "outside-only" });
  const win = dom.window;
  // jsdom lacks the two; the web engine has them.
  win.TextEncoder = TextEncoder;
  win.TextDecoder = TextDecoder;
  const sockets = [];
  const errors = [];
  win.console.error = (text) => errors.push(String(text));
  if (withWebSocket) {
    win.WebSocket = class {
      constructor(url) {
        this.url = url;
        this.readyState = 0;
        this.sent = [];
        this.closedWith = [];
        sockets.push(this);
      }
      send(b) {
        this.sent.push(Array.from(b));
      }
      close(code) {
        this.closedWith.push(code);
        this.readyState = 3;
      }
      // The server's side.
      open() {
        this.readyState = 1;
        this.onopen?.({});
      }
      chunk(bytes) {
        const data = new win.ArrayBuffer(bytes.length);
        new win.Uint8Array(data).set(bytes);
        this.onmessage?.({ data });
      }
      drop() {
        this.readyState = 3;
        this.onclose?.({});
      }
      fail() {
        this.onerror?.({});
      }
    };
  } else {
    delete win.WebSocket;
  }
  // Runs a script as the host does: the body of an async function whose
  // parameter is the channel.
  const run = (source) => {
    const sent = [];
    const veltra = { send: (v) => sent.push(v) };
    win.__veltraArg = veltra;
    const done = win.eval(`(async function (veltra) {\n${source}\n})(window.__veltraArg)`);
    return { sent, done };
  };
  return { win, sockets, errors, run };
}

const framed = (bytes) => {
  const n = bytes.length;
  return [n & 255, (n >> 8) & 255, (n >> 16) & 255, (n >>> 24) & 255, ...bytes];
};
const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");
const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("connect script", () => {
  test("opens the session with the encoded values and reports open", () => {
    const page = startPage();
    const { sent } = page.run(connectScript(1));
    const [ws] = page.sockets;
    assert.equal(ws.url, `wss://127.0.0.1:9/webtransport?access_token=t%2B1&device=${"0".repeat(32)}`);
    assert.equal(ws.binaryType, "arraybuffer");
    assert.equal(page.win.__twState, "connecting");
    ws.open();
    assert.deepEqual(sent, ["open"]);
    assert.equal(page.win.__twState, "open");
    assert.ok(page.win.__twW);
  });

  test("reassembles frames however the chunks fall", () => {
    const frameA = [1, 2, 3, 254];
    const frameB = [9];
    const stream = [...framed(frameA), ...framed([]), ...framed(frameB)];
    const splits = {
      "prefix split over chunks": [stream.slice(0, 2), stream.slice(2, 6), stream.slice(6)],
      "one-byte chunks": stream.map((b) => [b]),
      "all in one chunk": [stream],
    };
    for (const [name, chunks] of Object.entries(splits)) {
      const page = startPage();
      const { sent } = page.run(connectScript(1));
      const [ws] = page.sockets;
      ws.open();
      for (const c of chunks) ws.chunk(c);
      assert.deepEqual(sent, ["open", "f:" + hex(frameA), "f:", "f:" + hex(frameB)], name);
    }
  });

  test("accepts a frame of the cap's length and ends the session one byte above", async () => {
    const page = startPage();
    const { sent } = page.run(connectScript(1));
    const [ws] = page.sockets;
    ws.open();
    const big = new Uint8Array(CAP).fill(0xab);
    ws.chunk([0, 0, 64, 0]); // 4,194,304
    ws.chunk(big);
    assert.equal(sent.length, 2);
    assert.equal(sent[1].length, 2 + CAP * 2);
    assert.ok(sent[1].startsWith("f:abab"));

    ws.chunk([1, 0, 64, 0, 7, 7]); // 4,194,305
    assert.deepEqual(page.errors, ["[twt] frame exceeds cap"]);
    assert.deepEqual(sent.slice(2), ["closed"]);
    assert.equal(page.win.__twState, "closed");
    assert.equal(page.win.__twt, null);
    ws.chunk([0, 0, 0, 0]); // nothing after the end, and the buffer is gone
    ws.drop();
    assert.deepEqual(sent.slice(2), ["closed"]);
  });

  test("an error and a close send closed once, and the script then returns", async () => {
    const page = startPage();
    const { sent, done } = page.run(connectScript(1));
    const [ws] = page.sockets;
    ws.open();
    ws.fail();
    ws.drop();
    await done;
    assert.deepEqual(sent, ["open", "closed"]);
  });

  test("without WebSocket reports wt-unsupported and opens nothing", async () => {
    const page = startPage({ withWebSocket: false });
    const { sent, done } = page.run(connectScript(1));
    await done;
    assert.deepEqual(sent, ["wt-unsupported"]);
  });

  test("a stale script's clean-up leaves a newer session's globals alone", () => {
    const page = startPage();
    const old = page.run(connectScript(1));
    page.sockets[0].open();
    // The close script, then a quick reopen.
    page.win.eval("try { if (window.__twt) { window.__twt.close(); } } catch (_) {}" +
      "window.__twState = 'closed'; window.__twt = null; window.__twW = null;");
    const fresh = page.run(connectScript(2));
    page.sockets[1].open();
    const { __twt, __twW } = page.win;
    page.sockets[0].drop(); // the old session's close arrives late
    assert.deepEqual(old.sent, ["open", "closed"]);
    assert.deepEqual(fresh.sent, ["open"]);
    assert.equal(page.win.__twState, "open");
    assert.equal(page.win.__twt, __twt);
    assert.equal(page.win.__twW, __twW);
    assert.equal(page.win.__twGen, 2);
  });

  test("a script finding a session it does not own ends it and opens its own", () => {
    const page = startPage();
    const old = page.run(connectScript(1));
    page.sockets[0].open();
    const fresh = page.run(connectScript(2));
    assert.deepEqual(page.sockets[0].closedWith, [1000]);
    page.sockets[0].drop();
    assert.deepEqual(old.sent, ["open", "closed"]);
    assert.equal(page.sockets.length, 2);
    page.sockets[1].open();
    assert.deepEqual(fresh.sent, ["open"]);
    assert.equal(page.win.__twState, "open");
  });
});

describe("flush script", () => {
  test("writes every frame in order and reports the count", async () => {
    const page = startPage();
    page.run(connectScript(1));
    const [ws] = page.sockets;
    ws.open();
    const frames = [framed([1, 2]), framed([]), framed([255])];
    const written = await page.run(flushScript(frames.map(hex))).done;
    assert.equal(written, 3);
    assert.deepEqual(ws.sent, frames);
  });

  test("reports what it wrote when the socket closed or no writer is there", async () => {
    const page = startPage();
    assert.equal(await page.run(flushScript(["00000000"])).done, 0, "no writer");
    page.run(connectScript(1));
    const [ws] = page.sockets;
    ws.open();
    const writer = page.win.__twW;
    ws.drop();
    page.win.__twW = writer; // a writer left over from a closed socket
    assert.equal(await page.run(flushScript(["00000000", "0100000007"])).done, 0);
    assert.deepEqual(ws.sent, []);
  });
});

await tick();
