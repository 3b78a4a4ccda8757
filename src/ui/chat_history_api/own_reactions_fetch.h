#pragma once
// The user's own reactions in one chat, as the service keeps them. Reading
// them writes nothing; the chat view stores them. Main thread only.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// Message id -> the emoji the user reacted with.
using OwnReactionMap = std::map<std::uint64_t, std::string>;

// A JSON array of {message_snowflake, emoji}; a later entry for a message
// replaces an earlier one. None when anything is not of that shape.
std::optional<OwnReactionMap> parse_own_reactions(std::string_view json_text);

// GET /v1/me/reactions?chat_id=…
veltra::Task<std::expected<OwnReactionMap, ApiError>> fetch_own_reactions(std::string chat_id);

}  // namespace tavik::api
