/*
 * Fetches one page of friend events and reads it into records, all or nothing: a single bad item
 * makes the whole answer unreadable. `fetch_friend_events` builds the path, awaits the body and
 * hands it to `parse_friend_events`, which checks every item through the two readers. Request
 * errors pass through unchanged, while a body that does not parse becomes MalformedResponse.
 */
#include "src/ui/friends_api/friend_events.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::friends_api {

namespace {

// An absent or null key counts as success and leaves `out` as it was, which is empty for a new
// event; only a value of another type fails.
bool read_text(const nlohmann::json& item, const char* key, std::string& out) {
  auto found = item.find(key);
  if (found == item.end() || found->is_null()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

// The id is the cursor of the next page: kept as the text the server sent,
// or an integer's decimal digits.
bool read_event_id(const nlohmann::json& item, std::string& out) {
  auto found = item.find("event_id");
  if (found == item.end()) return false;
  if (found->is_string()) {
    out = found->get<std::string>();
  } else if (found->is_number_integer()) {
    out = found->dump();
  } else {
    return false;
  }
  // An empty id could not serve as a cursor, so it fails like a missing one.
  return !out.empty();
}

}  // namespace

std::optional<std::vector<ui_flags::FriendEvent>> parse_friend_events(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<ui_flags::FriendEvent> events;
  events.reserve(value->size());
  for (const auto& item : *value) {
    if (!item.is_object()) return std::nullopt;
    ui_flags::FriendEvent event;
    auto ts = item.find("event_ts_ms");
    if (ts == item.end() || !ts->is_number_integer()) return std::nullopt;
    // Non-negative integers are parsed as unsigned, up to 2^64 - 1. Above INT64_MAX the conversion
    // below would wrap: 18446744073709551615 would become -1.
    if (ts->is_number_unsigned() && ts->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return std::nullopt;
    event.event_ts_ms = ts->get<std::int64_t>();
    if (!read_event_id(item, event.event_id) || !read_text(item, "actor_id", event.actor_id) ||
        !read_text(item, "peer_id", event.peer_id) || !read_text(item, "kind", event.kind) ||
        !read_text(item, "body", event.body)) {
      return std::nullopt;
    }
    events.push_back(std::move(event));
  }
  return events;
}

veltra::Task<std::expected<std::vector<ui_flags::FriendEvent>, api::ApiError>> fetch_friend_events(
    std::uint32_t limit, std::optional<std::string> before) {
  std::string path = fmt::format("/v1/me/friend-events?limit={}", limit);
  // Encoding keeps the whole id inside this one parameter, even if it holds an `&`.
  if (before) path += "&before=" + api::encode_uri_component(*before);
  auto body = co_await api::fetch_body(api::get_call(api::api_url(path)), api::ObserveSend::Yes);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto events = parse_friend_events(*body);
  if (!events) co_return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  co_return std::move(*events);
}

}  // namespace tavik::friends_api
