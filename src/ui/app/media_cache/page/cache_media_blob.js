// Copies one media file into the page's cache and answers its object URL.
// Rows are {url, bytes, type, ts}, written by the downloader's storedRow.
// Runs after the resumable downloader's prelude, inside a function whose
// first statement defines `url` (the media URL); `veltra` is the channel.
// Sends exactly once: the "blob:" URL of the local copy, or "" when there is
// none. A copy is used for 30 days after its last use; a miss downloads with
// { cache: "reload" }, so the engine's HTTP cache cannot hand back a stale
// or opaque answer.
const TTL_MS = 30 * 24 * 3600 * 1000;
let answered = false;
const answer = (value) => {
  if (answered) return;
  answered = true;
  veltra.send(value);
};
const request = (r) =>
  new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = (e) => {
      if (e && e.preventDefault) e.preventDefault();
      reject(r.error);
    };
  });
const inImgs = (db, mode, work) =>
  new Promise((resolve, reject) => {
    const tx = db.transaction("imgs", mode);
    let value;
    tx.oncomplete = () => resolve(value);
    tx.onabort = () => reject(tx.error);
    request(work(tx.objectStore("imgs"))).then((v) => {
      value = v;
    }, () => {});
  });
let db = null;
try {
  const open = indexedDB.open("app-media-cache", 1);
  open.onupgradeneeded = () => {
    if (!open.result.objectStoreNames.contains("imgs")) open.result.createObjectStore("imgs", { keyPath: "url" });
  };
  db = await request(open);
  const now = Date.now();
  const dl = window.__app_resumable_dl;
  const row = await inImgs(db, "readonly", (store) => store.get(url));
  const copy = dl.rowBlob(row);
  if (copy && now - row.ts < TTL_MS) {
    await inImgs(db, "readwrite", (store) => store.put(Object.assign({}, row, { ts: now })));
    answer(URL.createObjectURL(copy));
  } else {
    const blob = await dl.fetch(url, { cache: "reload" });
    if (!blob) {
      answer("");
    } else {
      const fresh = await dl.storedRow(url, blob, now);
      await inImgs(db, "readwrite", (store) => store.put(fresh));
      answer(URL.createObjectURL(blob));
    }
  }
} catch (_) {
  answer("");
} finally {
  try {
    if (db) db.close();
  } catch (_) {}
}
