/*
 * Fetches and parses two JSON objects keyed by chat id, the read cursors and the chat-view flags.
 * Both go the same way: fetch_chat_map gets the body and hands it to a parser, which has
 * parse_chat_map walk the members and build one entry from each. Only the path and the function
 * that reads a member differ. The parsing is strict about the document but lenient about single
 * fields.
 */
#include "src/ui/read_state_api/me_view_state.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"

namespace tavik::api {

namespace {

std::optional<std::int64_t> int64_member(const nlohmann::json& object, const char* name) {
  auto found = object.find(name);
  if (found == object.end()) return std::nullopt;
  // The JSON library keeps parsed non-negative integers as unsigned, so -3 is taken here and 9
  // goes on to the check below. A fraction such as 1.5 matches neither.
  if (found->is_number_integer() && !found->is_number_unsigned()) return found->get<std::int64_t>();
  // An unsigned number above the signed range is no cursor.
  if (found->is_number_unsigned()) {
    const auto value = found->get<std::uint64_t>();
    // Compared before the cast: 9223372036854775807 passes, while 18446744073709551615 would turn
    // negative and so reads as absent.
    if (value <= static_cast<std::uint64_t>(INT64_MAX)) return static_cast<std::int64_t>(value);
  }
  return std::nullopt;
}

std::optional<bool> bool_member(const nlohmann::json& object, const char* name) {
  auto found = object.find(name);
  if (found == object.end() || !found->is_boolean()) return std::nullopt;
  return found->get<bool>();
}

// Entry cannot be deduced and is named by the caller; read turns one member object into an Entry.
template <typename Entry, typename Read>
std::optional<std::map<std::string, Entry, std::less<>>> parse_chat_map(std::string_view json_text,
                                                                        Read read) {
  auto value = models::parse_json_strict(json_text);
  if (!value || !value->is_object()) return std::nullopt;
  std::map<std::string, Entry, std::less<>> entries;
  for (const auto& [chat_id, member] : value->items()) {
    // An object without one usable field still gets an entry with its fields absent; only
    // non-objects are left out.
    if (member.is_object()) entries.emplace(chat_id, read(member));
  }
  return entries;
}

// The path is taken by value because the callers return the task without awaiting it, so a
// reference to their temporary string would dangle.
template <typename Map>
veltra::Task<std::expected<Map, ApiError>> fetch_chat_map(std::string path,
                                                          std::optional<Map> (*parse)(std::string_view)) {
  auto body = co_await fetch_body(get_call(api_url(path)), ObserveSend::Yes);
  // A failed request keeps its own error; MalformedResponse is kept for a body that arrived but
  // did not parse.
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto parsed = parse(*body);
  if (!parsed) co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  co_return std::move(*parsed);
}

}  // namespace

std::optional<ReadCursors> parse_read_cursors(std::string_view json_text) {
  return parse_chat_map<ReadCursorWire>(json_text, [](const nlohmann::json& member) {
    return ReadCursorWire{.last_snowflake = int64_member(member, "last_snowflake"),
                          .last_opened_at_ms = int64_member(member, "last_opened_at_ms")};
  });
}

// Reads pinned and archived only; other keys of a member, such as "spammed", are passed over.
std::optional<ChatViewStates> parse_chat_view_states(std::string_view json_text) {
  return parse_chat_map<ChatViewState>(json_text, [](const nlohmann::json& member) {
    return ChatViewState{.pinned = bool_member(member, "pinned"),
                         .archived = bool_member(member, "archived")};
  });
}

veltra::Task<std::expected<ReadCursors, ApiError>> fetch_read_cursors() {
  return fetch_chat_map<ReadCursors>("/v1/me/read-state", parse_read_cursors);
}

veltra::Task<std::expected<ChatViewStates, ApiError>> fetch_chat_view_states() {
  return fetch_chat_map<ChatViewStates>("/v1/me/chat-view", parse_chat_view_states);
}

}  // namespace tavik::api
