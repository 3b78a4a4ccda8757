// The page's resumable downloader: window.__app_resumable_dl.fetch(url, opts)
// resolves to a Blob or to null, never throws. What arrived of a download
// that did not finish is kept in IndexedDB "app-partial-downloads" and
// continued by the next call with a Range request. Page scripts that
// download media put this text in front of their own; the first one
// installs the downloader and later ones reuse it.
if (!window.__app_resumable_dl) {
  window.__app_resumable_dl = (() => {
    const DB_NAME = "app-partial-downloads";
    const STORE = "parts";
    const PARTIAL_TTL_MS = 7 * 24 * 3600 * 1000;
    const PERSIST_EVERY_BYTES = 4 * 1024 * 1024;
    const STALL_MS = 60000;
    const STALL_CHECK_MS = 5000;
    // The media service stores nothing larger: a longer answer is hostile.
    const MAX_BYTES = 500000000;
    let purged = false;

    const quiet = (e) => {
      if (e && e.preventDefault) e.preventDefault();
    };

    // The database, or null when the page cannot open it.
    const openDb = () =>
      new Promise((resolve) => {
        try {
          const open = indexedDB.open(DB_NAME, 1);
          open.onupgradeneeded = () => {
            const db = open.result;
            if (!db.objectStoreNames.contains(STORE)) db.createObjectStore(STORE, { keyPath: "url" });
          };
          open.onsuccess = () => resolve(open.result);
          open.onerror = (e) => {
            quiet(e);
            resolve(null);
          };
        } catch (_) {
          resolve(null);
        }
      });

    // One transaction on the store; resolves with what `work` left in
    // `out.value` once it completes, or with null when it fails.
    const inStore = (db, mode, work) =>
      new Promise((resolve) => {
        if (!db) return resolve(null);
        try {
          const out = { value: null };
          const tx = db.transaction(STORE, mode);
          tx.oncomplete = () => resolve(out.value);
          tx.onabort = () => resolve(null);
          tx.onerror = quiet;
          work(tx.objectStore(STORE), out);
        } catch (_) {
          resolve(null);
        }
      });

    // A row keeps its bytes as an ArrayBuffer with their type, never as a
    // Blob: a Blob kept in this engine's IndexedDB cannot be read back once
    // the program has restarted.
    const storedRow = async (url, blob, ts) => ({ url, bytes: await blob.arrayBuffer(), type: blob.type || "", ts });
    const rowBlob = (row) => {
      if (!row || !row.bytes || typeof row.bytes.byteLength !== "number") return null;
      return row.type ? new Blob([row.bytes], { type: row.type }) : new Blob([row.bytes]);
    };

    const readRow = (db, url) =>
      inStore(db, "readonly", (store, out) => {
        const get = store.get(url);
        get.onsuccess = () => {
          out.value = get.result || null;
        };
      });
    const writeRow = (db, row) => inStore(db, "readwrite", (store) => store.put(row));
    const deleteRow = (db, url) => inStore(db, "readwrite", (store) => store.delete(url));

    // Rows without a value or a time, and rows older than the partials'
    // lifetime, go.
    const purgeStale = (db) =>
      inStore(db, "readwrite", (store) => {
        const oldest = Date.now() - PARTIAL_TTL_MS;
        const walk = store.openCursor();
        walk.onsuccess = () => {
          const cursor = walk.result;
          if (!cursor) return;
          const row = cursor.value;
          if (!row || !row.ts || row.ts < oldest) cursor.delete();
          cursor.continue();
        };
      });

    const startOf = (res) => {
      const m = /bytes\s+(\d+)-/i.exec(res.headers.get("content-range") || "");
      return m ? Number(m[1]) : -1;
    };
    const totalOf = (res) => {
      if (res.status === 206) {
        const m = /\/(\d+)\s*$/.exec(res.headers.get("content-range") || "");
        return m ? Number(m[1]) : 0;
      }
      return Number(res.headers.get("content-length")) || 0;
    };

    const download = async (db, url, opts) => {
      const engineOpts = {};
      if (opts.credentials !== undefined) engineOpts.credentials = opts.credentials;
      if (opts.cache !== undefined) engineOpts.cache = opts.cache;
      const controller = typeof AbortController === "function" ? new AbortController() : null;
      if (controller) engineOpts.signal = controller.signal;
      const abort = () => {
        try {
          if (controller) controller.abort();
        } catch (_) {}
      };

      const kept = rowBlob(await readRow(db, url));
      let partial = kept && kept.size > 0 ? kept : null;
      const offset = partial ? partial.size : 0;

      let res = null;
      if (offset > 0) {
        try {
          res = await fetch(url, Object.assign({}, engineOpts, { headers: { range: "bytes=" + offset + "-" } }));
        } catch (_) {
          res = null;
        }
        if (res && res.status === 416) {
          await deleteRow(db, url);
          partial = null;
          res = null;
        }
      }
      if (!res) {
        try {
          res = await fetch(url, engineOpts);
        } catch (_) {
          return null;
        }
      }
      if (!res || !res.ok) return null;

      let base = null;
      if (res.status === 206) {
        // The body must start where the kept bytes end, or be the whole object.
        const start = startOf(res);
        if (partial && start === offset) {
          base = partial;
        } else if (start !== 0) {
          if (partial) await deleteRow(db, url);
          abort();
          return null;
        }
      }
      if (partial && !base) await deleteRow(db, url);
      const baseSize = base ? base.size : 0;

      const total = totalOf(res);
      const announced = Number(res.headers.get("content-length")) || 0;
      if (total > MAX_BYTES || baseSize + announced > MAX_BYTES) {
        if (base) await deleteRow(db, url);
        abort();
        return null;
      }
      const type = res.headers.get("content-type") || "";

      const chunks = [];
      let received = 0;
      let savedAt = 0;
      const parts = () => (base ? [base].concat(chunks) : chunks.slice());
      // Saves run one after another, behind the reading: a reader that waited
      // for a save would leave chunks queued in the body stream, and a
      // connection that fails meanwhile takes the queued chunks with it.
      let saving = Promise.resolve();
      const save = () => {
        if (baseSize + received > 0) {
          const sofar = new Blob(parts());
          const ts = Date.now();
          saving = saving.then(async () => writeRow(db, await storedRow(url, sofar, ts))).catch(() => {});
        }
        return saving;
      };
      const forget = async () => {
        await saving;
        await deleteRow(db, url);
      };
      const progress = () => {
        if (typeof opts.onProgress !== "function") return;
        try {
          opts.onProgress(baseSize + received, total);
        } catch (_) {}
      };
      const oversized = () => baseSize + received > MAX_BYTES;

      const reader = res.body && typeof res.body.getReader === "function" ? res.body.getReader() : null;
      if (reader) {
        let lastChunkAt = Date.now();
        let stalled = false;
        const watchdog = setInterval(() => {
          if (Date.now() - lastChunkAt <= STALL_MS) return;
          stalled = true;
          abort();
          try {
            reader.cancel().catch(() => {});
          } catch (_) {}
        }, STALL_CHECK_MS);
        try {
          for (;;) {
            const { done, value } = await reader.read();
            if (stalled) throw new Error("stalled");
            if (done) break;
            if (!value || !value.length) continue;
            lastChunkAt = Date.now();
            chunks.push(value);
            received += value.length;
            if (oversized()) throw new Error("too large");
            progress();
            if (received - savedAt >= PERSIST_EVERY_BYTES) {
              savedAt = received;
              save();
            }
          }
        } catch (_) {
          clearInterval(watchdog);
          if (oversized()) {
            abort();
            await forget();
            return null;
          }
          await save();
          return null;
        }
        clearInterval(watchdog);
      } else {
        let whole;
        try {
          whole = await res.blob();
        } catch (_) {
          return null;
        }
        chunks.push(whole);
        received = whole.size;
        if (oversized()) {
          await forget();
          return null;
        }
        progress();
      }

      const blob = type ? new Blob(parts(), { type }) : new Blob(parts());
      if (total > 0 && blob.size < total) {
        // Ended short: as good as cut off.
        await save();
        return null;
      }
      await forget();
      return blob;
    };

    // One download per URL at a time: a call for a URL that is downloading
    // already waits for that download and gets its Blob (its onProgress is
    // told too), so a second view of a large file, or a second try after
    // the cache's cool-down, never fetches it again beside the first.
    const running = new Map();
    const dlFetch = (url, opts) => {
      if (!url) return Promise.resolve(null);
      const key = String(url);
      const listener = opts && typeof opts.onProgress === "function" ? opts.onProgress : null;
      const underWay = running.get(key);
      if (underWay) {
        if (listener) underWay.listeners.push(listener);
        return underWay.done;
      }
      const entry = { listeners: listener ? [listener] : [], done: null };
      const onProgress = (got, total) => {
        for (const tell of entry.listeners) {
          try {
            tell(got, total);
          } catch (_) {}
        }
      };
      entry.done = downloadOnce(url, Object.assign({}, opts || {}, { onProgress })).finally(() => running.delete(key));
      running.set(key, entry);
      return entry.done;
    };

    const downloadOnce = async (url, opts) => {
      let db = null;
      try {
        db = await openDb();
        if (db && !purged) {
          purged = true;
          await purgeStale(db);
        }
        return await download(db, url, opts || {});
      } catch (_) {
        return null;
      } finally {
        try {
          if (db) db.close();
        } catch (_) {}
      }
    };

    // storedRow and rowBlob serve the scripts that keep whole files the
    // same way (the media cache).
    return { fetch: dlFetch, storedRow, rowBlob };
  })();
}
