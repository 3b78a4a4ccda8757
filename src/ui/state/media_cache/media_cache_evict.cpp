/*
 * Listens on a page channel until it closes. Text starting with kEvictPrefix drops that URL's
 * local copy; any other message is logged as an image error.
 */
#include "src/ui/state/media_cache/media_cache_evict.h"

#include <string>

#include "src/ui/state/media_cache/media_cache.h"
#include "veltra/logging.h"

namespace tavik::media_cache {

veltra::Task<void> media_cache_evict_task(std::shared_ptr<veltra::ScriptEvaluator> channel) {
  for (;;) {
    auto message = co_await channel->recv();
    if (!message) co_return;
    if (message->is_string()) {
      const std::string& text = message->get_ref<const std::string&>();
      if (text.starts_with(kEvictPrefix)) {
        const std::string url = text.substr(kEvictPrefix.size());
        // Erased before the generation rises, so views that re-render bind the network URL and not
        // the dropped copy.
        MEDIA_BLOB_URLS.with_mut([&](MediaBlobUrls& copies) { copies.erase(url); });
        note_media_cached(url);
        veltra::log::logger(kImageGuardLogTarget)->debug("evicted {}", url);
        continue;
      }
      veltra::log::logger(kImageGuardLogTarget)->error("[diag-img-error] {}", text);
    } else {
      // With the replace handler, invalid UTF-8 in the message is substituted; the default handler
      // would throw and end this loop.
      veltra::log::logger(kImageGuardLogTarget)
          ->error("[diag-img-error] {}",
                  message->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
  }
}

}  // namespace tavik::media_cache
