#pragma once
// The page's resumable downloader. A page script that downloads media puts
// this text in front of its own; the first script that runs installs
// window.__app_resumable_dl and later ones reuse it.
//
// window.__app_resumable_dl.fetch(url, opts) resolves to a Blob, or to null
// for every failure (it never throws; a falsy url gives null at once). opts
// may carry onProgress(bytesSoFar, expectedTotal), credentials and cache;
// only the last two reach the engine's fetch. One download per URL runs at a
// time; a second call joins it. What arrived of a download that was cut
// off, stalled (60 s without a chunk) or ended short is kept in IndexedDB
// "app-partial-downloads" (appended as one chunk every 4 MiB as bytes stream
// in, without holding up the reading) and continued by the next call with a
// Range request; the answer's start offset must match, else the partial is
// dropped. Partials older than seven days are removed by the first download
// of each page load. A download announced or grown past 500,000,000 bytes
// (the media service's own cap) gives null and keeps nothing.
// cancelAll() ends every download under way, keeping nothing (sign-out).
//
// Files are kept chunked (database version 2): a head row {url, type, size,
// count, ts} in a store of heads keyed by url, and the bytes as rows
// {url, index, bytes (an ArrayBuffer)} of the store "chunks" keyed
// [url, index]; this engine cannot read a Blob back from IndexedDB after a
// restart. The `files` object on the downloader (open, read, write, touch,
// remove, trim) keeps files the same way for other scripts (the media cache).

#include <string_view>

namespace tavik::resumable_download {

extern const std::string_view kResumableDownloadPrelude;

}  // namespace tavik::resumable_download
