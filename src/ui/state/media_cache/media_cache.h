#pragma once
// Media shown by its network URL is copied once into the page's storage and
// shown from there by a "blob:" URL. MEDIA_BLOB_URLS maps each media URL,
// exactly as the caller passed it, to that local copy; an empty copy counts
// as absent. Views never subscribe to the map: each URL has a generation
// counter of its own, which views showing that URL read and
// note_media_cached raises, so caching or dropping one URL re-renders its
// own views and no others. Main thread only.
//
// Lifetimes: MEDIA_BLOB_URLS starts empty for every account. The generation
// counters live as long as the process (they are not per-account state, and
// a view may read one across a sign-out): the sign-out wipe raises every one
// with bump_all_media_generations.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/signal.h"

namespace tavik::media_cache {

using MediaBlobUrls = std::map<std::string, std::string, std::less<>>;

inline veltra::GlobalSignal<MediaBlobUrls> MEDIA_BLOB_URLS{[] { return MediaBlobUrls{}; }};

// The generation counter of `url`, made at 0 the first time it is asked for.
veltra::Signal<std::uint32_t> media_generation(std::string_view url);

// The cache changed for `url` (a copy came or went): views showing it
// re-render and bind the copy, or the network URL again.
void note_media_cached(std::string_view url);

// Raises every generation counter made so far (the sign-out wipe, after it
// has emptied MEDIA_BLOB_URLS): every view shown from the cache re-renders
// from its network URL.
void bump_all_media_generations();

// The local copy MEDIA_BLOB_URLS holds for `url`, when it holds a non-empty
// one. Peeks: subscribes nothing.
const std::string* held_media_copy(std::string_view url);

// The address a view binds for `url`: its local copy when there is one, else
// `url` itself (empty text for an empty `url`). Reads the URL's generation,
// so the render that calls it renders again when that URL's copy changes.
std::string cached_media_url(std::string_view url);

// What an image or media element binds: empty text for an empty `url`;
// otherwise asks for a local copy (ensure_media_cached, media_cache_warm.h)
// and gives cached_media_url(url). Called from render functions.
std::string media_cached_src(std::string_view url);

// What a played video or audio element binds, so that its file is fetched
// once, as the copy it then plays from: the local copy when there is one;
// empty text while the copy is under way (the element waits for it); `url`
// itself when none could be made (the attempt ended without one, or it is
// not tried again yet). Asks for the copy as media_cached_src does.
std::string played_media_src(std::string_view url);

}  // namespace tavik::media_cache
