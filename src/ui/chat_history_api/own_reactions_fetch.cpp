/*
 * Fetches the user's reactions in a chat and decodes the JSON in layers: one function gets the
 * body, one walks the array, one checks a single entry. The first error ends the walk and discards
 * the entries already decoded, so a caller gets the whole map or none of it. The decoders report
 * errors as text, which the fetch logs before it answers MalformedResponse.
 */
#include "src/ui/chat_history_api/own_reactions_fetch.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <utility>

#include "src/models/json_type_text.h"
#include "src/models/strict_json.h"
#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"
#include "veltra/logging.h"

namespace tavik::api {

namespace {

constexpr std::string_view kShape = "struct MyReactionWire";

// Parsed JSON stores a non-negative integer as unsigned, so 3 passes while -3, 3.0 and "3" are
// refused. A json value built in code from a signed int is refused too, even when positive.
std::expected<std::uint64_t, std::string> snowflake_of(const nlohmann::json& v) {
  if (!v.is_number_unsigned())
    return std::unexpected("invalid type: " + models::json_type_text(v) + ", expected u64");
  return v.get<std::uint64_t>();
}

std::expected<std::string, std::string> emoji_of(const nlohmann::json& v) {
  if (!v.is_string())
    return std::unexpected("invalid type: " + models::json_type_text(v) + ", expected a string");
  return v.get<std::string>();
}

}  // namespace

std::expected<MyReactionWire, std::string> decode_my_reaction(const nlohmann::json& value) {
  // Both accepted forms are reduced to these two pointers, so the type checks below are written
  // once. They point into `value` and own nothing.
  const nlohmann::json* id = nullptr;
  const nlohmann::json* emoji = nullptr;
  if (value.is_object()) {
    auto found_id = value.find("message_snowflake");
    // Presence is checked before types, the id first: {} names message_snowflake, and an object
    // with a text id but no emoji is reported for the missing emoji.
    if (found_id == value.end()) return std::unexpected("missing field `message_snowflake`");
    auto found_emoji = value.find("emoji");
    if (found_emoji == value.end()) return std::unexpected("missing field `emoji`");
    id = &*found_id;
    emoji = &*found_emoji;
  } else if (value.is_array()) {
    // The array form has no names to match extra items against, so a third element is an error,
    // whereas an extra key in an object is ignored.
    if (value.size() != 2) {
      return std::unexpected(
          fmt::format("invalid length {}, expected {} with 2 elements", value.size(), kShape));
    }
    id = &value[0];
    emoji = &value[1];
  } else {
    return std::unexpected(
        fmt::format("invalid type: {}, expected {}", models::json_type_text(value), kShape));
  }
  auto snowflake = snowflake_of(*id);
  if (!snowflake) return std::unexpected(std::move(snowflake.error()));
  auto text = emoji_of(*emoji);
  if (!text) return std::unexpected(std::move(text.error()));
  return MyReactionWire{*snowflake, std::move(*text)};
}

std::expected<OwnReactionMap, std::string> parse_own_reactions(std::string_view json_text) {
  auto value = models::parse_json_strict(json_text);
  if (!value) return std::unexpected(std::string("not JSON"));
  if (!value->is_array())
    return std::unexpected("invalid type: " + models::json_type_text(*value) + ", expected a sequence");
  OwnReactionMap reactions;
  for (std::size_t i = 0; i < value->size(); ++i) {
    auto entry = decode_my_reaction((*value)[i]);
    // The index counts from 0: [[3,"a"],7] fails with "entry 1: ...".
    if (!entry) return std::unexpected(fmt::format("entry {}: {}", i, entry.error()));
    // A plain insert would keep the first emoji; this lets [3,"a"] followed by [3,"b"] end as "b".
    reactions.insert_or_assign(entry->message_snowflake, std::move(entry->emoji));
  }
  return reactions;
}

veltra::Task<std::expected<OwnReactionMap, ApiError>> fetch_own_reactions(std::string chat_id) {
  auto body = co_await fetch_body(
      get_call(api_url("/v1/me/reactions?chat_id=" + encode_uri_component(chat_id))), ObserveSend::Yes);
  if (!body) co_return std::unexpected(std::move(body.error()));
  auto reactions = parse_own_reactions(*body);
  if (!reactions) {
    veltra::log::logger("api")->warn("own reactions of a chat: the answer does not decode: {}",
                                     reactions.error());
    co_return std::unexpected(ApiError::of(ApiError::Kind::MalformedResponse));
  }
  co_return std::move(*reactions);
}

}  // namespace tavik::api
