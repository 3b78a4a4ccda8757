// The voice note's page scripts in a jsdom page, evaluated as the native
// side builds them. The clock is Node's mock timers (setInterval and Date),
// so the 60 s cap runs at once.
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
const OVERLAY = `${script("voice_note_overlay.js")}\nveltra.send(await voiceNoteOverlay());`;
const PRELUDE = readFileSync(path.join(here, "../../../media_upload/page/staging_db.js"), "utf8");
const STORE = `${PRELUDE}\n${script("voice_raw_store.js")}\n` +
  "const request = await veltra.recv();\nveltra.send(await storeVoiceRaw(request));";

const AsyncFunction = Object.getPrototypeOf(async () => {}).constructor;
const settle = () => new Promise((resolve) => setImmediate(resolve));

function showOverlay() {
  const win = new JSDOM("<!DOCTYPE html><body></body>").window;
  const sent = [];
  const veltra = { send: (value) => sent.push(value) };
  const run = new AsyncFunction("veltra", "window", "document", OVERLAY);
  const result = run(veltra, win, win.document);
  const button = (name) => win.document.querySelector(`[data-app-test="${name}"]`);
  return { win, sent, result, button };
}

test("the overlay shows the recording and its timer; Cancel answers nothing", async () => {
  mock.timers.enable({ apis: ["setInterval", "Date"] });
  try {
    const page = showOverlay();
    await settle();
    const overlay = page.button("voice-note-overlay");
    assert.ok(overlay);
    assert.match(overlay.style.cssText, /z-index: 100000/);
    assert.match(overlay.textContent, /Recording voice note/);
    assert.equal(page.button("voice-note-timer").textContent, "00:00");
    mock.timers.tick(2250);
    assert.equal(page.button("voice-note-timer").textContent, "00:02");
    page.button("voice-note-cancel").click();
    await page.result;
    assert.deepEqual(page.sent, [""]);
    assert.equal(page.button("voice-note-overlay"), null);
  } finally {
    mock.timers.reset();
  }
});

test("Stop answers once and takes the overlay away", async () => {
  mock.timers.enable({ apis: ["setInterval", "Date"] });
  try {
    const page = showOverlay();
    await settle();
    mock.timers.tick(1000);
    const [stop, cancel] = [page.button("voice-note-stop"), page.button("voice-note-cancel")];
    stop.click();
    stop.click();
    cancel.click();
    await page.result;
    assert.deepEqual(page.sent, ["stop"]);
    assert.equal(page.button("voice-note-overlay"), null);
  } finally {
    mock.timers.reset();
  }
});

test("a recording over 60 s stops once by itself, and a later Cancel changes nothing", async () => {
  mock.timers.enable({ apis: ["setInterval", "Date"] });
  try {
    const page = showOverlay();
    await settle();
    const [stop, cancel] = [page.button("voice-note-stop"), page.button("voice-note-cancel")];
    mock.timers.tick(59750);
    assert.equal(page.button("voice-note-timer").textContent, "00:59");
    mock.timers.tick(1250);
    cancel.click();
    stop.click();
    await page.result;
    assert.deepEqual(page.sent, ["stop"]);
    assert.equal(page.button("voice-note-overlay"), null);
  } finally {
    mock.timers.reset();
  }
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
