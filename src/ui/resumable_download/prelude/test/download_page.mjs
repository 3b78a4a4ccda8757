// A page for the downloader's tests: the prelude (and any script after it)
// runs as the host runs a script, as the body of an async function, with
// the page's clock, timers, fetch and IndexedDB played by the test.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { IDBFactory } = require("fake-indexeddb");

export const prelude = readFileSync(path.join(here, "../page/resumable_dl.js"), "utf8");

export const DAY_MS = 24 * 3600 * 1000;
export const MiB = 1024 * 1024;

// Bytes 0..n-1 of a made-up file, each byte its index mod 251.
export function fileBytes(n) {
  const bytes = new Uint8Array(n);
  for (let i = 0; i < n; i++) bytes[i] = i % 251;
  return bytes;
}

export async function bytesOf(blob) {
  return new Uint8Array(await blob.arrayBuffer());
}

// A stored row as the downloader writes it: the bytes as an ArrayBuffer.
export function keptRow(url, bytes, ts, type = "") {
  const copy = Uint8Array.from(bytes);
  return ts === undefined ? { url, bytes: copy.buffer, type } : { url, bytes: copy.buffer, type, ts };
}

// An answer the mocked fetch gives. `chunks` are sent in order; then the body
// ends ("close"), fails as a cut connection does ("cut") or waits for ever
// ("hang"). An abort of the request fails the body, as the engine's does.
export function answer({ status = 200, headers = {}, chunks = [], end = "close" }) {
  return { status, headers, chunks, end };
}

// Waits for fake-indexeddb and the promise chains, which take real time.
export async function until(done, limitMs = 10_000) {
  const start = Date.now();
  while (!(await done())) {
    if (Date.now() - start > limitMs) throw new Error("timed out waiting");
    await new Promise((resolve) => setTimeout(resolve, 2));
  }
}

export function startPage() {
  let now = 1_700_000_000_000;
  const intervals = new Map();
  let nextTimer = 1;
  const fakeDate = { now: () => now };
  const setIntervalFake = (fn, ms) => {
    const id = nextTimer++;
    intervals.set(id, { fn, ms, at: now + ms });
    return id;
  };
  const clearIntervalFake = (id) => intervals.delete(id);
  // Moves the clock, running each interval that falls due, in order.
  const advance = (ms) => {
    const until = now + ms;
    for (;;) {
      let due = null;
      for (const [id, t] of intervals) if (t.at <= until && (!due || t.at < due.t.at)) due = { id, t };
      if (!due) break;
      now = due.t.at;
      due.t.at += due.t.ms;
      due.t.fn();
    }
    now = until;
  };

  const indexedDB = new IDBFactory();
  const requests = [];
  const answers = [];
  const fetch = async (url, opts = {}) => {
    requests.push({ url, opts });
    const next = answers.shift();
    if (!next) throw new TypeError("Load failed");
    if (next instanceof Error) throw next;
    let controller;
    let sentChunks = 0;
    // One chunk a read, so that a cut comes after the bytes before it.
    const body = new ReadableStream(
      {
        start(c) {
          controller = c;
        },
        pull(c) {
          if (sentChunks < next.chunks.length) return c.enqueue(next.chunks[sentChunks++]);
          if (next.end === "close") c.close();
          if (next.end === "cut") c.error(new TypeError("network connection was lost"));
          if (next.end === "hang") return new Promise(() => {});
        },
      },
      { highWaterMark: 0 }
    );
    if (opts.signal) {
      opts.signal.addEventListener("abort", () => {
        try {
          controller.error(new DOMException("aborted", "AbortError"));
        } catch (_) {}
      });
    }
    const headers = new Headers(next.headers);
    return {
      status: next.status,
      ok: next.status >= 200 && next.status < 300,
      headers,
      body: next.status === 416 ? null : body,
      blob: async () => new Blob(next.chunks),
    };
  };

  const objectUrls = [];
  const URLFake = {
    createObjectURL: (blob) => {
      objectUrls.push(blob);
      return "blob:veltra://index.html/" + objectUrls.length;
    },
  };

  const window = {};
  const sent = [];
  const channel = { send: (value) => sent.push(value) };
  const globals = {
    window,
    indexedDB,
    fetch,
    Date: fakeDate,
    setInterval: setIntervalFake,
    clearInterval: clearIntervalFake,
    URL: URLFake,
    Blob,
    AbortController,
  };
  // Runs `source` as the host does; `extra` replaces page globals.
  const run = (source, extra = {}) => {
    const g = { ...globals, ...extra };
    const names = Object.keys(g);
    const body = new Function("veltra", ...names, `return (async function () {\n${source}\n})();`);
    return body(channel, ...names.map((n) => g[n]));
  };
  const install = (extra) => run(prelude, extra).then(() => window.__app_resumable_dl);

  // Rows of one store, as a map from url to row.
  const rows = (dbName, store) =>
    new Promise((resolve, reject) => {
      const open = indexedDB.open(dbName, 1);
      open.onupgradeneeded = () => open.result.createObjectStore(store, { keyPath: "url" });
      open.onsuccess = () => {
        const db = open.result;
        const all = db.transaction(store).objectStore(store).getAll();
        all.onsuccess = () => {
          db.close();
          resolve(new Map(all.result.map((r) => [r.url, r])));
        };
        all.onerror = () => reject(all.error);
      };
      open.onerror = () => reject(open.error);
    });
  const putRows = (dbName, store, list) =>
    new Promise((resolve, reject) => {
      const open = indexedDB.open(dbName, 1);
      open.onupgradeneeded = () => open.result.createObjectStore(store, { keyPath: "url" });
      open.onsuccess = () => {
        const db = open.result;
        const tx = db.transaction(store, "readwrite");
        for (const row of list) tx.objectStore(store).put(row);
        tx.oncomplete = () => {
          db.close();
          resolve();
        };
        tx.onerror = () => reject(tx.error);
      };
      open.onerror = () => reject(open.error);
    });

  return {
    now: () => now,
    advance,
    pendingIntervals: () => intervals.size,
    requests,
    answers,
    sent,
    objectUrls,
    window,
    run,
    install,
    partials: () => rows("app-partial-downloads", "parts"),
    putPartials: (list) => putRows("app-partial-downloads", "parts", list),
    cached: () => rows("app-media-cache", "imgs"),
    putCached: (list) => putRows("app-media-cache", "imgs", list),
  };
}
