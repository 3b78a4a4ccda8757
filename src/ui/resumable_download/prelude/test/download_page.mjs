// A page for the downloader's tests: the prelude (and any script after it)
// runs as the host runs a script, as the body of an async function, with
// the page's clock, timers, fetch and IndexedDB played by the test.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";
import v8 from "node:v8";
import vm from "node:vm";

const here = path.dirname(fileURLToPath(import.meta.url));
const nodeModulesHome = process.env.VELTRA_PAGE_TEST_DIR ?? path.join(here, "../../../../../veltra/page/test");
const require = createRequire(path.join(nodeModulesHome, "package.json"));
const { IDBFactory, IDBKeyRange, IDBObjectStore } = require("fake-indexeddb");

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

// A kept file as the downloader stores one: `bytes` split into chunk rows
// of `chunkSize` bytes (ArrayBuffers), with its head. `size` replaces the
// head's size (a head that does not add up).
export function keptRow(url, bytes, ts, type = "", { chunkSize = 64, size } = {}) {
  const all = Uint8Array.from(bytes);
  const chunks = [];
  for (let at = 0; at < all.length; at += chunkSize) chunks.push(all.slice(at, at + chunkSize).buffer);
  const head = { url, type, size: size ?? all.length, count: chunks.length };
  if (ts !== undefined) head.ts = ts;
  return { head, chunks };
}

// Buffers watched without being held: `track(x)` gives x back and keeps it
// weakly; `alive()` collects the garbage and counts the tracked buffers that
// something still holds.
v8.setFlagsFromString("--expose-gc");
const collect = vm.runInNewContext("gc");
export function watchedBuffers() {
  const refs = [];
  return {
    track: (x) => {
      refs.push(new WeakRef(x));
      return x;
    },
    alive: () => {
      collect();
      return refs.filter((r) => r.deref() !== undefined).length;
    },
  };
}

// `count` chunks of `size` bytes, each made when the body is read, so that
// the test itself holds none of them; `made` sees each one.
export function madeChunks(count, size, made = (x) => x) {
  return new Proxy([], {
    get: (target, key) => {
      if (key === "length") return count;
      if (typeof key === "string" && /^\d+$/.test(key)) return made(fileBytes(size));
      return target[key];
    },
  });
}

// Counts the bytes of every row written into any store of `indexedDB` (the
// bytes of a chunk row, the length of its JSON otherwise) while `work` runs.
export async function bytesWritten(work) {
  const put = IDBObjectStore.prototype.put;
  let total = 0;
  IDBObjectStore.prototype.put = function (value, key) {
    total += value && value.bytes && typeof value.bytes.byteLength === "number" ? value.bytes.byteLength : JSON.stringify(value).length;
    return put.call(this, value, key);
  };
  try {
    await work();
  } finally {
    IDBObjectStore.prototype.put = put;
  }
  return total;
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
    IDBKeyRange,
  };
  // Runs `source` as the host does; `extra` replaces page globals.
  const run = (source, extra = {}) => {
    const g = { ...globals, ...extra };
    const names = Object.keys(g);
    const body = new Function("veltra", ...names, `return (async function () {\n${source}\n})();`);
    return body(channel, ...names.map((n) => g[n]));
  };
  const install = (extra) => run(prelude, extra).then(() => window.__app_resumable_dl);

  // The database as the page's scripts keep files in it (version 2: heads
  // and chunks).
  const openFiles = (dbName, heads) =>
    new Promise((resolve, reject) => {
      const open = indexedDB.open(dbName, 2);
      open.onupgradeneeded = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains(heads)) db.createObjectStore(heads, { keyPath: "url" });
        if (!db.objectStoreNames.contains("chunks")) db.createObjectStore("chunks", { keyPath: ["url", "index"] });
      };
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
  // The kept files of one database, as a map from url to {head, chunks,
  // bytes}: its chunk rows in index order and their bytes joined.
  const rows = async (dbName, heads) => {
    const db = await openFiles(dbName, heads);
    const tx = db.transaction([heads, "chunks"]);
    const all = (request) =>
      new Promise((resolve, reject) => {
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => reject(request.error);
      });
    const [headRows, chunkRows] = await Promise.all([all(tx.objectStore(heads).getAll()), all(tx.objectStore("chunks").getAll())]);
    db.close();
    const found = new Map();
    for (const head of headRows) {
      const chunks = chunkRows.filter((c) => c.url === head.url).sort((a, b) => a.index - b.index);
      const bytes = new Uint8Array(chunks.reduce((n, c) => n + c.bytes.byteLength, 0));
      let at = 0;
      for (const c of chunks) {
        bytes.set(new Uint8Array(c.bytes), at);
        at += c.bytes.byteLength;
      }
      found.set(head.url, { head, chunks, bytes });
    }
    return found;
  };
  // Stores files made by keptRow.
  const putRows = async (dbName, heads, list) => {
    const db = await openFiles(dbName, heads);
    await new Promise((resolve, reject) => {
      const tx = db.transaction([heads, "chunks"], "readwrite");
      for (const { head, chunks } of list) {
        tx.objectStore(heads).put(head);
        chunks.forEach((bytes, index) => tx.objectStore("chunks").put({ url: head.url, index, bytes }));
      }
      tx.oncomplete = resolve;
      tx.onerror = () => reject(tx.error);
    });
    db.close();
  };

  return {
    now: () => now,
    indexedDB,
    IDBObjectStore,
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
