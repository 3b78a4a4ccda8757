#pragma once
// The latest Home-feed events (GET /v1/me/home-events?limit=N) and the
// contact sources the service keeps (GET /v1/me/contact-sources). Both
// answers pass the send observer; a 403 passes the response gate. Main
// thread only.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::friends_api {

inline constexpr std::uint32_t kHomeEventsLimit = 50;

// Every member is optional: a missing text reads as empty, a missing time
// as 0.
struct HomeEventWire {
  std::string event_id;
  std::int64_t event_ts_ms = 0;
  std::string kind;
  std::string body;
  std::string actor_id;
  bool operator==(const HomeEventWire&) const = default;
};

// None unless the text is a JSON array of objects whose members above have
// their types; a member given twice anywhere makes the whole answer
// unreadable.
std::optional<std::vector<HomeEventWire>> parse_home_events(std::string_view json_text);

veltra::Task<std::expected<std::vector<HomeEventWire>, api::ApiError>> fetch_home_events(std::uint32_t limit);

// A JSON object of text values, else MalformedResponse.
veltra::Task<std::expected<std::map<std::string, std::string>, api::ApiError>> fetch_contact_sources();

}  // namespace tavik::friends_api
