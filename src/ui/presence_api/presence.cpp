/*
 * Fetches presence records over HTTP, turns the JSON into protobuf entries and merges them into
 * PRESENCE_CACHE, whose save hook writes the map to the store. The single and the batch request
 * share presence_from_json and merge, and reach merge only after a successful answer, so a failed
 * request leaves the cache untouched. They differ in the key: the single one files under the id it
 * was asked for, the batch under each record's slug.
 */
#include "src/ui/presence_api/presence.h"

#include <google/protobuf/util/message_differencer.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::presence {

namespace {

using api::HttpMethod;
using api::ObserveSend;

void merge(PresenceMap additions) {
  // The snapshot is taken here, after the caller's network wait, so entries that other requests
  // merged in the meantime are kept. The whole batch then goes in with a single set().
  PresenceMap entries = presence_cache_snapshot();
  for (auto& [key, entry] : additions) entries.insert_or_assign(key, std::move(entry));
  PRESENCE_CACHE.set(PresenceEntries{std::move(entries)});
}

}  // namespace

bool PresenceEntries::operator==(const PresenceEntries& other) const {
  // Equal sizes are needed before the loop, which tests only b against its end. Both maps are
  // sorted, so equal maps hold the same key at each step. Protobuf messages have no operator==,
  // hence the MessageDifferencer.
  if (entries.size() != other.entries.size()) return false;
  auto a = entries.begin();
  for (auto b = other.entries.begin(); b != other.entries.end(); ++a, ++b) {
    if (a->first != b->first || !google::protobuf::util::MessageDifferencer::Equals(a->second, b->second)) {
      return false;
    }
  }
  return true;
}

PresenceMap load_presence_cache() {
  auto stored = app_client_store::get_value<PresenceCache>(kPresenceCacheKey);
  if (!stored) return {};
  return PresenceMap(stored->entries().begin(), stored->entries().end());
}

void save_presence_cache(const PresenceMap& entries) {
  PresenceCache stored;
  stored.mutable_entries()->insert(entries.begin(), entries.end());
  app_client_store::set_value(kPresenceCacheKey, stored);
}

PresenceEntries init_presence_cache() { return PresenceEntries{load_presence_cache()}; }

PresenceMap presence_cache_snapshot() { return PRESENCE_CACHE.peek().entries; }

// A missing or null field keeps its protobuf default, but a field of the wrong type rejects the
// whole record: {"slug": "ann"} gives an entry with online false, and {"slug": "bob", "online":
// "yes"} gives none.
std::optional<Presence> presence_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return std::nullopt;
  Presence entry;
  // Returns false only for a value of the wrong type; absent and null count as fine and leave the
  // field unset.
  auto text = [&](const char* name, auto set) {
    auto it = value.find(name);
    if (it == value.end() || it->is_null()) return true;
    if (!it->is_string()) return false;
    set(it->template get<std::string>());
    return true;
  };
  if (!text("slug", [&](std::string s) { entry.set_slug(std::move(s)); }) ||
      !text("tavikaccountid", [&](std::string s) { entry.set_tavikaccountid(std::move(s)); })) {
    return std::nullopt;
  }
  if (auto it = value.find("online"); it != value.end() && !it->is_null()) {
    if (!it->is_boolean()) return std::nullopt;
    entry.set_online(it->get<bool>());
  }
  if (auto it = value.find("last_seen_unix"); it != value.end() && !it->is_null()) {
    // A number written with a fraction, such as 1.5, is refused rather than rounded.
    if (!it->is_number_integer()) return std::nullopt;
    entry.set_last_seen_unix(it->get<std::int64_t>());
  }
  return entry;
}

// The id is taken by value so that it lives in the coroutine frame; it is used again as the cache
// key after the co_await.
veltra::Task<std::expected<Presence, api::ApiError>> fetch_presence_task(std::string id) {
  auto path = api::format_path("/v1/presence/{}", {id});
  if (!path) co_return std::unexpected(api::refused_path_error());
  auto body = co_await api::fetch_json(api::get_call(api::api_url(*path)), ObserveSend::No);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto entry = presence_from_json(*body);
  if (!entry) co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  // The braces copy *entry into the map, so it is still whole when the last line moves it out to
  // the caller.
  merge({{id, *entry}});
  co_return std::move(*entry);
}

veltra::Task<std::expected<void, api::ApiError>> fetch_presence_batch(std::vector<std::string> slugs) {
  if (slugs.empty()) co_return std::expected<void, api::ApiError>{};
  auto body = co_await api::fetch_json(
      api::json_call(HttpMethod::Post, api::api_url("/v1/presence/batch"), nlohmann::json{{"slugs", slugs}}),
      ObserveSend::No);
  if (!body) co_return std::unexpected(std::move(body.error()));
  PresenceMap additions;
  // A body without a results array is not an error: additions stays empty, the merge changes no
  // entry and the call succeeds.
  if (body->is_object() && body->contains("results") && (*body)["results"].is_array()) {
    for (const auto& result : (*body)["results"]) {
      auto entry = presence_from_json(result);
      // Bad records are skipped one by one without failing the batch, and an empty slug gives no
      // usable key. If a slug appears twice, the later record wins.
      if (entry && !entry->slug().empty()) additions.insert_or_assign(entry->slug(), *entry);
    }
  }
  merge(std::move(additions));
  co_return std::expected<void, api::ApiError>{};
}

}  // namespace tavik::presence
