#include "src/ui/archives/archive_views/archive_search.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/models/fold_case.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/proto/cache_records.pb.h"

namespace tavik::archive_views {

namespace {

std::size_t g_scans = 0;

// The ids of a cached entry; none unless it is a JSON array of unsigned
// 32-bit numbers.
std::optional<MatchSet> cached_ids(const std::string& results_json) {
  const auto parsed = nlohmann::json::parse(results_json, nullptr, false);
  if (!parsed.is_array()) return std::nullopt;
  MatchSet ids;
  ids.reserve(parsed.size());
  for (const auto& id : parsed) {
    if (!id.is_number_unsigned()) return std::nullopt;
    const auto value = id.get<std::uint64_t>();
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    ids.insert(static_cast<std::uint32_t>(value));
  }
  return ids;
}

MatchSet scan(std::string_view q, const archives::ArchiveChat& chat, const FoldedTexts& folded) {
  ++g_scans;
  MatchSet ids;
  for (std::size_t i = 0; i < chat.messages.size(); ++i) {
    if (folded.bodies[i].find(q) != std::string::npos || folded.senders[i].find(q) != std::string::npos) {
      ids.insert(chat.messages[i].id);
    }
  }
  return ids;
}

}  // namespace

std::string archive_search_query(std::string_view query) {
  return models::fold_case(models::trim_white_space(query));
}

std::string archive_search_key(std::string_view archive_id, std::string_view q) {
  return fmt::format("app.search.{}.{}", fmt::format("archive.{}", archive_id), q);
}

MatchSet archive_match_set(std::string_view archive_id, std::string_view q, const archives::ArchiveChat& chat,
                           const FoldedTexts& folded) {
  const std::string key = archive_search_key(archive_id, q);
  const std::int64_t now = models::now_unix_ms();
  if (auto entry = app_client_store::get_value<store::CachedSearchEntry>(key)) {
    if (now >= entry->expires_at_ms()) {
      app_client_store::remove_value(key);
    } else if (auto ids = cached_ids(entry->results_json())) {
      return std::move(*ids);
    }
  }
  MatchSet ids = scan(q, chat, folded);
  store::CachedSearchEntry entry;
  entry.set_expires_at_ms(now + kArchiveSearchLifetimeMs);
  entry.set_results_json(nlohmann::json(ids).dump());
  app_client_store::set_value(key, entry);
  return ids;
}

namespace testing {
std::size_t archive_search_scans() { return g_scans; }
}  // namespace testing

}  // namespace tavik::archive_views
