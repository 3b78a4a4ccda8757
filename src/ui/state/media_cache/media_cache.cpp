#include "src/ui/state/media_cache/media_cache.h"

#include <memory>

#include "src/ui/state/media_cache/media_cache_warm.h"
#include "veltra/main_thread.h"
#include "veltra/vdom/reactive.h"

namespace tavik::media_cache {

namespace {

// URL -> its generation cell. Process-wide on purpose, and never pruned: a
// counter must outlive every view that read it, across sign-outs too, or the
// wipe's bump would miss views still showing a copy. The cells are never
// dropped, so the handles stay valid for the whole run.
std::map<std::string, veltra::detail::SlotRef, std::less<>>& generations() {
  static auto* cells = new std::map<std::string, veltra::detail::SlotRef, std::less<>>();
  return *cells;
}

}  // namespace

veltra::Signal<std::uint32_t> media_generation(std::string_view url) {
  veltra::assert_main_thread("media_generation");
  auto& cells = generations();
  auto found = cells.find(url);
  if (found == cells.end()) {
    const veltra::detail::SlotRef cell =
        veltra::detail::insert_cell(std::make_unique<veltra::detail::Cell<std::uint32_t>>(0u));
    found = cells.emplace(std::string(url), cell).first;
  }
  return veltra::Signal<std::uint32_t>(found->second);
}

void note_media_cached(std::string_view url) {
  media_generation(url).update([](std::uint32_t generation) { return generation + 1; });
}

void bump_all_media_generations() {
  veltra::assert_main_thread("bump_all_media_generations");
  for (const auto& [url, cell] : generations())
    veltra::Signal<std::uint32_t>(cell).update([](std::uint32_t generation) { return generation + 1; });
}

const std::string* held_media_copy(std::string_view url) {
  const MediaBlobUrls& copies = MEDIA_BLOB_URLS.peek();
  auto copy = copies.find(url);
  if (copy == copies.end() || copy->second.empty()) return nullptr;
  return &copy->second;
}

std::string cached_media_url(std::string_view url) {
  if (url.empty()) return {};
  media_generation(url).read();
  if (const std::string* copy = held_media_copy(url)) return *copy;
  return std::string(url);
}

std::string media_cached_src(std::string_view url) {
  if (url.empty()) return {};
  ensure_media_cached(url);
  return cached_media_url(url);
}

std::string played_media_src(std::string_view url) {
  std::string src = media_cached_src(url);
  if (src == url && wait_for_media_copy(url)) return {};
  return src;
}

}  // namespace tavik::media_cache
