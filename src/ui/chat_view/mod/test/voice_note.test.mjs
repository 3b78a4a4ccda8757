// The voice note's page scripts in a jsdom page, evaluated as the native
// side builds them. The microphone and the recorder are mocks; the clock is
// Node's mock timers (setInterval and Date), so the 60 s cap runs at once.
// The raw store writes into fake-indexeddb, a fresh one per test.
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { mock, test } from "node:test";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { JSDOM } = require("jsdom");
const { IDBFactory } = require("fake-indexeddb");

const script = (name) => readFileSync(path.join(here, "../page", name), "utf8");
const RECORD = `${script("record_voice_note.js")}\nveltra.send(await recordVoiceNote());`;
const PRELUDE = readFileSync(path.join(here, "../../../media_upload/page/staging_db.js"), "utf8");
const STORE = `${PRELUDE}\n${script("voice_raw_store.js")}\n` +
  "const request = await veltra.recv();\nveltra.send(await storeVoiceRaw(request));";

const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor;
const settle = () => new Promise((resolve) => setImmediate(resolve));

// A recorder that records the calls made on it; stop() hands over one chunk
// and then reports the stop, a turn later, as the engine does.
function recorderClass({ supported = ["audio/webm;codecs=opus", "audio/mp4"], throws = false, startThrows = false, Blob } = {}) {
  const made = [];
  class FakeRecorder {
    static isTypeSupported(type) {
      return supported.includes(type);
    }
    constructor(stream, options) {
      if (throws) throw new Error("NotSupportedError");
      this.stream = stream;
      this.mimeType = options?.mimeType ?? "";
      this.state = "inactive";
      this.stops = 0;
      made.push(this);
    }
    start() {
      if (startThrows) throw new Error("NotSupportedError");
      this.state = "recording";
    }
    stop() {
      this.stops += 1;
      this.state = "inactive";
      queueMicrotask(() => {
        this.ondataavailable?.({ data: new Blob([]) });
        this.ondataavailable?.({ data: new Blob([Uint8Array.from([1, 2, 3])]) });
        this.onstop?.();
      });
    }
  }
  return { FakeRecorder, made };
}

function record({ denied = false, ...recorder } = {}) {
  const win = new JSDOM("<!DOCTYPE html><body></body>").window;
  const sent = [];
  const tracks = [{ stopped: 0, stop() { this.stopped += 1; } }];
  const stream = { getTracks: () => tracks };
  const navigator = {
    mediaDevices: {
      getUserMedia: async (constraints) => {
        assert.deepEqual(constraints, { audio: true });
        if (denied) throw new Error("NotAllowedError");
        return stream;
      },
    },
  };
  const { FakeRecorder, made } = recorderClass({ ...recorder, Blob: win.Blob });
  const veltra = { send: (value) => sent.push(value) };
  const run = new AsyncFunction("veltra", "window", "document", "navigator", "MediaRecorder", "Blob", "FileReader", RECORD);
  const result = run(veltra, win, win.document, navigator, FakeRecorder, win.Blob, win.FileReader);
  const button = (name) => win.document.querySelector(`[data-app-test="${name}"]`);
  return { win, sent, tracks, made, result, button };
}

test("the overlay shows the recording and its timer", async () => {
  mock.timers.enable({ apis: ["setInterval", "Date"] });
  try {
    const page = record();
    await settle();
    const overlay = page.button("voice-note-overlay");
    assert.ok(overlay);
    assert.match(overlay.style.cssText, /z-index: 100000/);
    assert.match(overlay.textContent, /Recording voice note/);
    assert.equal(page.button("voice-note-timer").textContent, "00:00");
    mock.timers.tick(2250);
    assert.equal(page.button("voice-note-timer").textContent, "00:02");
    assert.equal(page.made[0].mimeType, "audio/webm;codecs=opus");
    page.button("voice-note-cancel").click();
    await page.result;
    assert.deepEqual(page.sent, [""]);
    assert.equal(page.button("voice-note-overlay"), null);
    assert.equal(page.tracks[0].stopped, 1);
    assert.equal(page.made[0].stops, 1, "cancel stops the recorder");
  } finally {
    mock.timers.reset();
  }
});

test("a recording over 60 s stops once by itself, and a later Cancel changes nothing", async () => {
  mock.timers.enable({ apis: ["setInterval", "Date"] });
  try {
    const page = record({ supported: ["audio/mp4"] });
    await settle();
    mock.timers.tick(61000);
    assert.equal(page.made[0].stops, 1);
    page.button("voice-note-cancel").click();
    page.button("voice-note-stop").click();
    await page.result;
    assert.equal(page.made[0].stops, 1, "stopped exactly once");
    assert.equal(page.sent.length, 1);
    assert.equal(page.sent[0], "data:audio/mp4;base64,AQID");
    assert.equal(page.button("voice-note-overlay"), null);
    assert.equal(page.tracks[0].stopped, 1);
  } finally {
    mock.timers.reset();
  }
});

test("the recorder's refusals answer their reasons", async (t) => {
  await t.test("a refused microphone", async () => {
    const page = record({ denied: true });
    await page.result;
    assert.deepEqual(page.sent, ["ERR:mic_denied"]);
    assert.equal(page.button("voice-note-overlay"), null);
  });
  await t.test("no recorder can be made: the microphone is released", async () => {
    const page = record({ throws: true });
    await page.result;
    assert.deepEqual(page.sent, ["ERR:recorder_unavailable"]);
    assert.equal(page.tracks[0].stopped, 1);
  });
  await t.test("no type accepted: the platform's default, typed audio/webm", async () => {
    mock.timers.enable({ apis: ["setInterval", "Date"] });
    try {
      const page = record({ supported: [] });
      await settle();
      assert.equal(page.made[0].mimeType, "");
      page.button("voice-note-stop").click();
      await page.result;
      assert.deepEqual(page.sent, ["data:audio/webm;base64,AQID"]);
    } finally {
      mock.timers.reset();
    }
  });
});

function storeRaw(request, indexedDB = new IDBFactory()) {
  const sent = [];
  const veltra = { recv: async () => request, send: (value) => sent.push(value) };
  const run = new AsyncFunction("veltra", "indexedDB", STORE);
  return { sent, indexedDB, result: run(veltra, indexedDB) };
}

function storedRaw(indexedDB, key) {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open("app-chat-attach-raw", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("raw");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => {
      const db = request.result;
      const get = db.transaction("raw").objectStore("raw").get(key);
      get.onsuccess = () => {
        db.close();
        resolve(get.result);
      };
    };
  });
}

test("the raw store keeps the note as a Blob under its nonce", async (t) => {
  await t.test("Base64", async () => {
    const page = storeRaw({ id: "n1", dataUrl: "data:audio/mp4;base64,AQID" });
    await page.result;
    assert.deepEqual(page.sent, ["ok"]);
    const blob = await storedRaw(page.indexedDB, "n1");
    assert.ok(blob instanceof Blob);
    assert.equal(blob.type, "audio/mp4");
    assert.deepEqual([...new Uint8Array(await blob.arrayBuffer())], [1, 2, 3]);
  });
  await t.test("percent-encoded text, no type", async () => {
    const page = storeRaw({ id: "n2", dataUrl: "data:,a%20%C3%A9" });
    await page.result;
    assert.deepEqual(page.sent, ["ok"]);
    const blob = await storedRaw(page.indexedDB, "n2");
    assert.equal(blob.type, "application/octet-stream");
    assert.equal(await blob.text(), "a \u00e9");
  });
  await t.test("a text without a comma is refused before the store opens", async () => {
    const page = storeRaw({ id: "n3", dataUrl: "data:audio/mp4;base64" });
    await page.result;
    assert.deepEqual(page.sent, ["ERR:bad_data_url"]);
  });
  await t.test("a store that cannot open answers its reason", async () => {
    const broken = { open: () => { throw new Error("idb_open"); } };
    const page = storeRaw({ id: "n4", dataUrl: "data:audio/mp4;base64,AQID" }, broken);
    await page.result;
    assert.deepEqual(page.sent, ["ERR:idb_open"]);
  });
});

test("a recorder that cannot start answers that recording is unavailable", async () => {
  const page = record({ startThrows: true });
  await page.result;
  assert.deepEqual(page.sent, ["ERR:recorder_unavailable"]);
  assert.equal(page.button("voice-note-overlay"), null);
  assert.equal(page.tracks[0].stopped, 1);
});
