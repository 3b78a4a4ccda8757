#pragma once
// The user's own reactions in one chat, as the service keeps them. Reading
// them writes nothing; the chat view stores them. Main thread only.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// Message id -> the emoji the user reacted with.
using OwnReactionMap = std::map<std::uint64_t, std::string>;

// One reaction of the user as the service writes it: an object with
// "message_snowflake" and "emoji" (other keys are ignored), or the array
// [message_snowflake, emoji]. The error names the problem ("missing field
// `emoji`", "invalid length 1, expected struct MyReactionWire with 2
// elements", "invalid type: ..., expected struct MyReactionWire").
struct MyReactionWire {
  std::uint64_t message_snowflake = 0;
  std::string emoji;
  bool operator==(const MyReactionWire&) const = default;
};
std::expected<MyReactionWire, std::string> decode_my_reaction(const nlohmann::json& value);

// A JSON array of MyReactionWire; a later entry for a message replaces an
// earlier one. The error names the first problem (with the entry's index).
std::expected<OwnReactionMap, std::string> parse_own_reactions(std::string_view json_text);

// GET /v1/me/reactions?chat_id=…
veltra::Task<std::expected<OwnReactionMap, ApiError>> fetch_own_reactions(std::string chat_id);

}  // namespace tavik::api
