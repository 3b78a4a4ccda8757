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
    // A download is stored as it arrives, a chunk of about this size at a
    // time; the page holds at most this much of the body as it streams in.
    const PERSIST_EVERY_BYTES = 4 * 1024 * 1024;
    // At most this much of a download is read back into the page for one
    // write to its storage (chunks that waited for a failed write go with
    // the next ones, this many bytes a write).
    const WRITE_AT_MOST_BYTES = 16 * 1024 * 1024;
    const STALL_MS = 60000;
    const STALL_CHECK_MS = 5000;
    // The media service stores nothing larger: a longer answer is hostile.
    const MAX_BYTES = 500000000;
    let purged = false;

    const quiet = (e) => {
      if (e && e.preventDefault) e.preventDefault();
    };

    // Files kept in a database: a head row {url, type, size, count, ts} in a
    // store of heads (keyed by url), and the bytes as `count` rows
    // {url, index, bytes} of the store "chunks" (keyed [url, index]). A file
    // grows by its new chunk rows and its head in one transaction, so what
    // was written before is never written again. Bytes are ArrayBuffers,
    // never Blobs: a Blob kept in this engine's IndexedDB cannot be read back
    // once the program has restarted. A head marked `writing` belongs to a
    // whole file whose chunks are still being written: it counts towards the
    // bound of the files, but it is no file yet.
    const CHUNKS = "chunks";
    const FILES_VERSION = 2;
    // A whole file is stored in chunks of this size.
    const FILE_CHUNK_BYTES = 4 * 1024 * 1024;
    const chunkRange = (url) => IDBKeyRange.bound([url, 0], [url, Infinity]);

    // The database `name` with its heads in `heads`, or null when the page
    // cannot open it. Version 1 kept each file whole in its head row: those
    // rows go (copies and partials, fetched again when asked for). The
    // connection closes as soon as the database is to be deleted (the
    // sign-out), so it never holds the deletion up; what it would still
    // write then fails quietly.
    const openFiles = (name, heads) =>
      new Promise((resolve) => {
        try {
          const open = indexedDB.open(name, FILES_VERSION);
          open.onupgradeneeded = (e) => {
            const db = open.result;
            if (e.oldVersion < FILES_VERSION && db.objectStoreNames.contains(heads)) db.deleteObjectStore(heads);
            if (!db.objectStoreNames.contains(heads)) db.createObjectStore(heads, { keyPath: "url" });
            if (!db.objectStoreNames.contains(CHUNKS)) db.createObjectStore(CHUNKS, { keyPath: ["url", "index"] });
          };
          open.onsuccess = () => {
            const db = open.result;
            db.onversionchange = () => db.close();
            resolve(db);
          };
          open.onerror = (e) => {
            quiet(e);
            resolve(null);
          };
        } catch (_) {
          resolve(null);
        }
      });

    // One transaction over the heads and the chunks; resolves with what
    // `work` left in `out.value` once it completes, or with null when it
    // fails.
    const inFiles = (db, heads, mode, work) =>
      new Promise((resolve) => {
        if (!db) return resolve(null);
        try {
          const out = { value: null };
          const tx = db.transaction([heads, CHUNKS], mode);
          tx.oncomplete = () => resolve(out.value);
          tx.onabort = () => resolve(null);
          tx.onerror = quiet;
          work(tx.objectStore(heads), tx.objectStore(CHUNKS), out);
        } catch (_) {
          resolve(null);
        }
      });

    // {head, blob} from a head and its chunks ({index, size, blob}) in index
    // order, or null when they do not add up to a whole file.
    const fileOf = (head, chunks) => {
      if (!head || head.writing || typeof head.count !== "number" || chunks.length !== head.count) return null;
      let size = 0;
      for (let i = 0; i < chunks.length; i++) {
        if (chunks[i].index !== i || !chunks[i].blob) return null;
        size += chunks[i].size;
      }
      if (size !== head.size) return null;
      const parts = chunks.map((c) => c.blob);
      return { head, blob: head.type ? new Blob(parts, { type: head.type }) : new Blob(parts) };
    };

    // A kept file as a Blob of its chunks, read one row at a time: each
    // chunk's bytes become a Blob of their own as they are read, so the page
    // never holds the file's bytes together.
    const readFile = (db, heads, url) =>
      inFiles(db, heads, "readonly", (h, c, out) => {
        const head = h.get(url);
        const chunks = [];
        const walk = c.openCursor(chunkRange(url));
        walk.onsuccess = () => {
          const cursor = walk.result;
          if (!cursor) {
            out.value = fileOf(head.result, chunks);
            return;
          }
          const row = cursor.value || {};
          const bytes = row.bytes;
          if (bytes && typeof bytes.byteLength === "number") {
            chunks.push({ index: row.index, size: bytes.byteLength, blob: new Blob([bytes]) });
          } else {
            chunks.push({ index: row.index, size: 0, blob: null });
          }
          cursor.continue();
        };
      });

    const removeIn = (h, c, url) => {
      h.delete(url);
      c.delete(chunkRange(url));
    };
    const removeFile = (db, heads, url) => inFiles(db, heads, "readwrite", (h, c) => removeIn(h, c, url));

    // Adds `list` (ArrayBuffers) after the chunks of `head`, one row each;
    // resolves with the head as stored, or null when nothing was written. A
    // head of no chunks starts the file over.
    const appendChunks = (db, heads, head, list, ts) =>
      inFiles(db, heads, "readwrite", (h, c, out) => {
        if (head.count === 0) c.delete(chunkRange(head.url));
        let { count, size } = head;
        for (const bytes of list) {
          c.put({ url: head.url, index: count++, bytes });
          size += bytes.byteLength;
        }
        const next = Object.assign({}, head, { count, size, ts });
        h.put(next);
        out.value = next;
      });

    // Keeps `blob` as the file of `url` in place of any before it; resolves
    // true once it is stored. The blob goes in one chunk at a time, each
    // read and written on its own, so the page holds one chunk of it at
    // once: first a head marked `writing` with the file's size (the bound of
    // the files counts it, readers skip it), then the chunks, then the head
    // unmarked.
    const writeFile = async (db, heads, url, blob, ts) => {
      const count = Math.ceil(blob.size / FILE_CHUNK_BYTES);
      const head = { url, type: blob.type || "", size: blob.size, count, ts };
      const begun = await inFiles(db, heads, "readwrite", (h, c, out) => {
        removeIn(h, c, url);
        h.put(Object.assign({ writing: true }, head));
        out.value = true;
      });
      if (begun !== true) return false;
      for (let index = 0; index < count; index++) {
        const at = index * FILE_CHUNK_BYTES;
        const bytes = await blob.slice(at, at + FILE_CHUNK_BYTES).arrayBuffer();
        const wrote = await inFiles(db, heads, "readwrite", (h, c, out) => {
          c.put({ url, index, bytes });
          out.value = true;
        });
        if (wrote !== true) {
          await removeFile(db, heads, url);
          return false;
        }
      }
      const done = await inFiles(db, heads, "readwrite", (h, c, out) => {
        h.put(head);
        out.value = true;
      });
      return done === true;
    };

    const touchFile = (db, heads, url, ts) =>
      inFiles(db, heads, "readwrite", (h) => {
        const get = h.get(url);
        get.onsuccess = () => {
          if (get.result) h.put(Object.assign({}, get.result, { ts }));
        };
      });

    // Removes the least recently used files until the rest hold at most
    // `limit` bytes; a file for which `keep(url)` is true stays.
    const trimFiles = (db, heads, limit, keep) =>
      inFiles(db, heads, "readwrite", (h, c) => {
        const all = h.getAll();
        all.onsuccess = () => {
          const list = all.result.filter((r) => r && typeof r.size === "number");
          let total = list.reduce((sum, r) => sum + r.size, 0);
          list.sort((a, b) => (a.ts || 0) - (b.ts || 0));
          for (const head of list) {
            if (total <= limit) break;
            if (keep(head.url)) continue;
            removeIn(h, c, head.url);
            total -= head.size;
          }
        };
      });

    const openDb = () => openFiles(DB_NAME, STORE);

    // Partials without a time, and partials older than their lifetime, go.
    const purgeStale = (db) =>
      inFiles(db, STORE, "readwrite", (h, c) => {
        const oldest = Date.now() - PARTIAL_TTL_MS;
        const walk = h.openCursor();
        walk.onsuccess = () => {
          const cursor = walk.result;
          if (!cursor) return;
          const head = cursor.value;
          if (!head || !head.ts || head.ts < oldest) removeIn(h, c, cursor.key);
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

    // `entry` is the download's record in `running`: download() gives it
    // `cancel`, which ends the download and keeps nothing of it.
    const download = async (db, url, opts, entry) => {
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
      entry.cancel = abort;
      const cancelled = () => entry.cancelled === true;
      const dropFile = () => removeFile(db, STORE, url);

      const kept = await readFile(db, STORE, url);
      let partial = kept && kept.blob.size > 0 ? kept : null;
      const offset = partial ? partial.blob.size : 0;

      let res = null;
      if (offset > 0) {
        try {
          res = await fetch(url, Object.assign({}, engineOpts, { headers: { range: "bytes=" + offset + "-" } }));
        } catch (_) {
          res = null;
        }
        if (res && res.status === 416) {
          await dropFile();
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
      if (!res || !res.ok || cancelled()) return null;

      let base = null;
      if (res.status === 206) {
        // The body must start where the kept bytes end, or be the whole object.
        const start = startOf(res);
        if (partial && start === offset) {
          base = partial;
        } else if (start !== 0) {
          if (partial) await dropFile();
          abort();
          return null;
        }
      }
      if (partial && !base) await dropFile();
      const baseSize = base ? base.blob.size : 0;

      const total = totalOf(res);
      const announced = Number(res.headers.get("content-length")) || 0;
      if (total > MAX_BYTES || baseSize + announced > MAX_BYTES) {
        if (base) await dropFile();
        abort();
        return null;
      }
      const type = res.headers.get("content-type") || "";

      // The body goes to the kept file as it arrives. What came since the
      // last cut (PERSIST_EVERY_BYTES and one read at most) is held as read;
      // a cut makes it a piece, a Blob (the engine keeps a Blob's bytes out
      // of the page), queued for storage; the answer is the Blob of the
      // pieces. So the page holds the bytes since the last cut and the ones
      // being written (WRITE_AT_MOST_BYTES), never the body.
      const pieces = base ? [base.blob] : [];
      let fresh = [];
      let freshBytes = 0;
      let received = 0;
      // Pieces cut and not stored yet, in order.
      const unstored = [];
      let finished = false;
      const cut = () => {
        if (!fresh.length) return;
        const piece = new Blob(fresh);
        fresh = [];
        freshBytes = 0;
        pieces.push(piece);
        if (db) unstored.push(piece);
      };
      // Each save cuts what came up to the moment it was asked for and
      // appends the pieces waiting for storage to the kept file, one chunk
      // row each (a save that failed wrote nothing, and the next one takes
      // its pieces too, so the kept file stays a true start of the answer).
      // Saves run one after another, behind the reading: a reader that
      // waited for a save would leave chunks queued in the body stream, and
      // a connection that fails meanwhile takes the queued chunks with it.
      let head = base ? base.head : { url, type, size: 0, count: 0, ts: 0 };
      let saving = Promise.resolve();
      const save = () => {
        cut();
        const ts = Date.now();
        saving = saving
          .then(async () => {
            while (unstored.length && !cancelled() && !finished) {
              let take = 0;
              let bytes = 0;
              while (take < unstored.length && (take === 0 || bytes + unstored[take].size <= WRITE_AT_MOST_BYTES)) {
                bytes += unstored[take++].size;
              }
              const list = [];
              for (let i = 0; i < take; i++) list.push(await unstored[i].arrayBuffer());
              const stored = await appendChunks(db, STORE, head, list, ts);
              if (!stored) return;
              head = stored;
              unstored.splice(0, take);
            }
          })
          .catch(() => {});
        return saving;
      };
      const forget = async () => {
        await saving;
        await dropFile();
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
            if (stalled || cancelled()) throw new Error("stopped");
            if (done) break;
            if (!value || !value.length) continue;
            lastChunkAt = Date.now();
            fresh.push(value);
            freshBytes += value.length;
            received += value.length;
            if (oversized()) throw new Error("too large");
            progress();
            if (freshBytes >= PERSIST_EVERY_BYTES) save();
          }
        } catch (_) {
          clearInterval(watchdog);
          if (cancelled()) return null;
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
        fresh.push(whole);
        received = whole.size;
        if (oversized()) {
          await forget();
          return null;
        }
        progress();
      }

      cut();
      const blob = type ? new Blob(pieces, { type }) : new Blob(pieces);
      if (total > 0 && blob.size < total) {
        // Ended short: as good as cut off.
        await save();
        return null;
      }
      // Whole: what still waits for storage is not written, only to go.
      finished = true;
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
      const entry = { listeners: listener ? [listener] : [], done: null, cancel: null, cancelled: false };
      const onProgress = (got, total) => {
        for (const tell of entry.listeners) {
          try {
            tell(got, total);
          } catch (_) {}
        }
      };
      entry.done = downloadOnce(url, Object.assign({}, opts || {}, { onProgress }), entry).finally(() =>
        running.delete(key)
      );
      running.set(key, entry);
      return entry.done;
    };

    // Ends every download under way; they give null and keep nothing (the
    // sign-out: what they fetch belongs to the account that leaves).
    const cancelAll = () => {
      for (const entry of running.values()) {
        entry.cancelled = true;
        try {
          if (entry.cancel) entry.cancel();
        } catch (_) {}
      }
    };

    const downloadOnce = async (url, opts, entry) => {
      let db = null;
      try {
        db = await openDb();
        if (db && !purged) {
          purged = true;
          await purgeStale(db);
        }
        if (entry.cancelled) return null;
        return await download(db, url, opts || {}, entry);
      } catch (_) {
        return null;
      } finally {
        try {
          if (db) db.close();
        } catch (_) {}
      }
    };

    // `files` serves the scripts that keep whole files the same way (the
    // media cache).
    const files = {
      open: openFiles,
      read: readFile,
      write: writeFile,
      touch: touchFile,
      remove: removeFile,
      trim: trimFiles,
    };
    return { fetch: dlFetch, cancelAll, files };
  })();
}
