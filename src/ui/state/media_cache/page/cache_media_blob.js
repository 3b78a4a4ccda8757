// Copies one media file into the page's cache and answers its object URL.
// The copies are files of the downloader's chunked layout (`files`): heads
// in the store "imgs", bytes in "chunks". Runs after the resumable
// downloader's prelude, inside a function whose first statement defines
// `url` (the media URL); `veltra` is the channel. Sends exactly once: the
// "blob:" URL of the local copy, or "" when there is none. A copy is used
// for 30 days after its last use; a miss downloads with { cache: "reload" },
// so the engine's HTTP cache cannot hand back a stale or opaque answer.
const TTL_MS = 30 * 24 * 3600 * 1000;
// The copies together keep at most 2 GiB: past it the least recently used
// go, except the copies this page shows and the one just stored.
const CACHE_BYTES = 2 * 1024 * 1024 * 1024;
let answered = false;
const answer = (value) => {
  if (answered) return;
  answered = true;
  veltra.send(value);
};
// The URLs whose copies this page has answered and not revoked: a copy in
// use is never evicted. Revoking a copy no view holds any more takes its URL
// out (media_copy_holds.h), so the bound holds within a run; the sign-out
// empties it with the cache.
const inUse = window.__app_media_copies_in_use || (window.__app_media_copies_in_use = new Set());
const files = window.__app_resumable_dl.files;
let db = null;
try {
  db = await files.open("app-media-cache", "imgs");
  if (!db) throw new Error("the media cache cannot be opened");
  const now = Date.now();
  const kept = await files.read(db, "imgs", url);
  if (kept && now - kept.head.ts < TTL_MS) {
    await files.touch(db, "imgs", url, now);
    inUse.add(url);
    answer(URL.createObjectURL(kept.blob));
  } else {
    const blob = await window.__app_resumable_dl.fetch(url, { cache: "reload" });
    if (!blob) {
      answer("");
    } else {
      inUse.add(url);
      const stored = await files.write(db, "imgs", url, blob, now);
      answer(URL.createObjectURL(blob));
      if (stored) await files.trim(db, "imgs", CACHE_BYTES, (u) => u === url || inUse.has(u));
    }
  }
} catch (_) {
  answer("");
} finally {
  try {
    if (db) db.close();
  } catch (_) {}
}
