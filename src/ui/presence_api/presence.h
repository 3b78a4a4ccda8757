#pragma once
// Presence of other accounts: one request per account or one batch for many,
// every answer merged into PRESENCE_CACHE, which is persisted under
// "app.chat.presence_cache" so the next start shows the last known state.
// Best effort: failures leave the cache as it was. The cache is this
// module's own key; it writes no other state. Main thread only.

#include <expected>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "src/ui/presence_api/proto/presence_records.pb.h"
#include "veltra/task.h"

namespace tavik::presence {

inline constexpr std::string_view kPresenceCacheKey = "app.chat.presence_cache";

using PresenceMap = std::map<std::string, Presence>;

// The stored map; empty when absent or undecodable (the store logs it).
PresenceMap load_presence_cache();
void save_presence_cache(const PresenceMap& entries);

struct PresenceEntries {
  PresenceMap entries;
  bool operator==(const PresenceEntries& other) const;
};
PresenceEntries init_presence_cache();

inline app_client_store::StoredSignal<PresenceEntries> PRESENCE_CACHE{
    init_presence_cache, [](const PresenceEntries& cache) { save_presence_cache(cache.entries); }};

PresenceMap presence_cache_snapshot();

// GET /v1/presence/{id}; the answer is cached under the id as asked.
veltra::Task<std::expected<Presence, api::ApiError>> fetch_presence_task(std::string id);

// POST /v1/presence/batch; each result is cached under its slug.
veltra::Task<std::expected<void, api::ApiError>> fetch_presence_batch(std::vector<std::string> slugs);

// A server record (JSON) as the stored entry; none when it is not one.
std::optional<Presence> presence_from_json(const nlohmann::json& value);

}  // namespace tavik::presence
