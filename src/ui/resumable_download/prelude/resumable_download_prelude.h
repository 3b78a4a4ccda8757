#pragma once
// The page's resumable downloader. A page script that downloads media puts
// this text in front of its own; the first script that runs installs
// window.__app_resumable_dl and later ones reuse it.
//
// window.__app_resumable_dl.fetch(url, opts) resolves to a Blob, or to null
// for every failure (it never throws; a falsy url gives null at once). opts
// may carry onProgress(bytesSoFar, expectedTotal), credentials and cache;
// only the last two reach the engine's fetch. One download per URL runs at a
// time; a second call joins it. The body streams to IndexedDB
// "app-partial-downloads" as it arrives: every 4 MiB that came is made a
// Blob (the engine keeps a Blob's bytes out of the page) and appended as one
// chunk of the kept file, without holding up the reading, and the answer is
// the Blob of those pieces. So the page holds at most the 4 MiB since the
// last save (and one read) and what one write reads back (16 MiB at most),
// never the body. A download that was cut off, stalled (60 s without a
// chunk) or ended short keeps what was stored and is continued by the next
// call with a Range request from the stored length; the answer's start
// offset must match, else the partial is dropped. A write that fails leaves
// its pieces to the next one; a storage that refuses them all costs the
// resume only. Partials older than seven days are removed by the first
// download of each page load. A download announced or grown past
// 500,000,000 bytes (the media service's own cap) gives null and keeps
// nothing. cancelAll() ends every download under way, keeping nothing
// (sign-out).
//
// Files are kept chunked (database version 2): a head row {url, type, size,
// count, ts} in a store of heads keyed by url, and the bytes as rows
// {url, index, bytes (an ArrayBuffer)} of the store "chunks" keyed
// [url, index]; this engine cannot read a Blob back from IndexedDB after a
// restart. The `files` object on the downloader (open, read, write, touch,
// remove, trim) keeps files the same way for other scripts (the media
// cache): read gives a Blob made of one Blob per chunk row, read one row at a
// time; write stores a Blob 4 MiB at a time, each chunk read and written on
// its own, under a head marked `writing` that read skips and trim counts
// until the last chunk is in.

#include <string_view>

namespace tavik::resumable_download {

extern const std::string_view kResumableDownloadPrelude;

}  // namespace tavik::resumable_download
