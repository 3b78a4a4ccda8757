#pragma once
// The page's resumable downloader. A page script that downloads media puts
// this text in front of its own; the first script that runs installs
// window.__app_resumable_dl and later ones reuse it.
//
// window.__app_resumable_dl.fetch(url, opts) resolves to a Blob, or to null
// for every failure (it never throws; a falsy url gives null at once). opts
// may carry onProgress(bytesSoFar, expectedTotal), credentials and cache;
// only the last two reach the engine's fetch. What arrived of a download
// that was cut off, stalled (60 s without a chunk) or ended short is kept in
// IndexedDB "app-partial-downloads" (store "parts", one row per URL, saved
// every 4 MiB as bytes stream in, without holding up the reading) and
// continued by the next call with a Range request; the answer's start offset
// must match, else the partial is dropped. Partials older than seven days are
// removed by the first download of each page load. A download announced or
// grown past 500,000,000 bytes (the media service's own cap) gives null and
// keeps nothing.
//
// Rows are {url, bytes (an ArrayBuffer), type, ts}: this engine cannot read
// a Blob back from IndexedDB after a restart. storedRow(url, blob, ts) and
// rowBlob(row) on the same object write and read that shape for other
// scripts that keep files (the media cache).

#include <string_view>

namespace tavik::resumable_download {

extern const std::string_view kResumableDownloadPrelude;

}  // namespace tavik::resumable_download
