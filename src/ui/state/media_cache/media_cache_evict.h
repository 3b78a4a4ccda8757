#pragma once
// The reader of the image guard's channel: the page reports a local copy that
// failed to show as "evict:" followed by the media URL, and everything else it
// sends is a diagnostic. Main thread only.

#include <memory>
#include <string_view>

#include "veltra/task.h"
#include "veltra/vdom/document.h"

namespace tavik::media_cache {

inline constexpr std::string_view kEvictPrefix = "evict:";
// The log target of the image guard's diagnostics.
inline constexpr std::string_view kImageGuardLogTarget = "app::ui::app_background::ui_js_tasks";

// Until the channel fails: "evict:" + URL removes the URL from
// MEDIA_BLOB_URLS and then calls note_media_cached, so its views go back to
// the network URL (its last attempt stays, so re-caching waits out the
// cool-down); any other value is logged as an error, "[diag-img-error] " followed by the
// text (or the JSON of a value that is not a text). Ends quietly when the
// channel fails; `channel` is kept alive until then.
veltra::Task<void> media_cache_evict_task(std::shared_ptr<veltra::ScriptEvaluator> channel);

}  // namespace tavik::media_cache
