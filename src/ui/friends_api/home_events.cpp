/*
 * Fetches two JSON answers about the signed-in account and turns them into typed values. Each
 * fetch awaits the request pipeline, hands its error on unchanged, and answers MalformedResponse
 * when the JSON has the wrong shape. One bad element rejects the whole answer, so a caller never
 * gets a partial list or map.
 */
#include "src/ui/friends_api/home_events.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::friends_api {

namespace {

using nlohmann::json;

// False only when the member is present but not a string, null included. An absent member leaves
// `out` untouched, which is how the defaults of HomeEventWire survive.
bool read_text(const json& object, const char* key, std::string& out) {
  auto found = object.find(key);
  if (found == object.end()) return true;
  if (!found->is_string()) return false;
  out = found->get<std::string>();
  return true;
}

std::unexpected<api::ApiError> malformed() {
  return std::unexpected(api::ApiError::of(api::ApiError::Kind::MalformedResponse));
}

}  // namespace

std::optional<std::vector<HomeEventWire>> parse_home_events(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_array()) return std::nullopt;
  std::vector<HomeEventWire> events;
  for (const json& item : *value) {
    if (!item.is_object()) return std::nullopt;
    HomeEventWire event;
    if (!read_text(item, "event_id", event.event_id) || !read_text(item, "kind", event.kind) ||
        !read_text(item, "body", event.body) || !read_text(item, "actor_id", event.actor_id)) {
      return std::nullopt;
    }
    if (auto ts = item.find("event_ts_ms"); ts != item.end()) {
      // A time written as 1.0 is refused too, because nlohmann keeps it as a float.
      if (!ts->is_number_integer()) return std::nullopt;
      event.event_ts_ms = ts->get<std::int64_t>();
    }
    events.push_back(std::move(event));
  }
  return events;
}

veltra::Task<std::expected<std::vector<HomeEventWire>, api::ApiError>> fetch_home_events(
    std::uint32_t limit) {
  auto body = co_await api::fetch_body(
      api::get_call(api::api_url(fmt::format("/v1/me/home-events?limit={}", limit))), api::ObserveSend::Yes);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto events = parse_home_events(*body);
  // The parser's nullopt carries no reason, so a wrong shape and unreadable JSON end as the same
  // error.
  if (!events) co_return malformed();
  co_return std::move(*events);
}

veltra::Task<std::expected<std::map<std::string, std::string>, api::ApiError>> fetch_contact_sources() {
  auto value =
      co_await api::fetch_json(api::get_call(api::api_url("/v1/me/contact-sources")), api::ObserveSend::Yes);
  if (!value) co_return std::unexpected(std::move(value.error()));
  // items() would also walk an array, with the indexes as keys, so the type is checked first.
  if (!value->is_object()) co_return malformed();
  std::map<std::string, std::string> sources;
  for (const auto& [key, text] : value->items()) {
    if (!text.is_string()) co_return malformed();
    sources[key] = text.get<std::string>();
  }
  co_return sources;
}

}  // namespace tavik::friends_api
