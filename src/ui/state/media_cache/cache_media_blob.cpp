/*
 * Builds a page script for one media URL, awaits a single answer and publishes it for the views.
 * Every early return leaves MEDIA_BLOB_URLS and the generation counter as they were.
 */
#include "src/ui/state/media_cache/cache_media_blob.h"

#include "src/models/script_literal.h"
#include "src/ui/resumable_download/prelude/resumable_download_prelude.h"
#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/logging.h"
#include "veltra/vdom/document.h"

namespace tavik::media_cache {

// A const at namespace scope has internal linkage by default; extern makes this name refer to a
// definition in another source file.
extern const std::string_view kCacheMediaBlobScript;

std::optional<std::string> cache_media_blob_script(std::string_view url) {
  std::optional<std::string> literal = models::script_literal(url);
  if (!literal) return std::nullopt;
  std::string script(resumable_download::kResumableDownloadPrelude);
  // The async function keeps `url` in a scope of its own, apart from the prelude's names.
  script += "\nawait (async () => {\nconst url = ";
  script += *literal;
  script += ";\n";
  script += kCacheMediaBlobScript;
  script += "\n})();\n";
  return script;
}

veltra::Task<void> cache_media_blob(std::string url) {
  std::optional<std::string> script = cache_media_blob_script(url);
  if (!script || !veltra::DocumentInstallation::current()) co_return;
  auto page = veltra::evaluate(*script);
  auto answer = co_await page->recv();
  if (!answer || !answer->is_string()) co_return;
  std::string copy = answer->get<std::string>();
  if (copy.empty()) co_return;
  // Only the page's own object URLs are bound in place of the network URL.
  if (!copy.starts_with("blob:")) {
    veltra::log::logger("media_cache")->warn("cache_media_blob: ignored an answer that is not a blob: URL");
    co_return;
  }
  // The copy must be in the map before the generation rises, or re-rendered views would find the
  // network URL again.
  MEDIA_BLOB_URLS.with_mut([&](MediaBlobUrls& copies) { copies.insert_or_assign(url, std::move(copy)); });
  note_media_cached(url);
}

}  // namespace tavik::media_cache
