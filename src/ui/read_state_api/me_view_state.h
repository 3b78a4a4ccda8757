#pragma once
// The user's read cursors and chat-view flags of every chat, as the server
// keeps them (GET /v1/me/read-state, GET /v1/me/chat-view). Both answers are
// JSON objects keyed by chat id. A member whose value is no object is
// skipped; a field that is absent, null or of another type reads as absent.
// The requests write nothing: the user-state sync applies their records.

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "src/models/chat_view_state.h"
#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

struct ReadCursorWire {
  std::optional<std::int64_t> last_snowflake;
  std::optional<std::int64_t> last_opened_at_ms;
  bool operator==(const ReadCursorWire&) const = default;
};

using models::ChatViewState;

using ReadCursors = std::map<std::string, ReadCursorWire, std::less<>>;
using models::ChatViewStates;

// None unless the text is a JSON object (parsed strictly).
std::optional<ReadCursors> parse_read_cursors(std::string_view json_text);
std::optional<ChatViewStates> parse_chat_view_states(std::string_view json_text);

veltra::Task<std::expected<ReadCursors, ApiError>> fetch_read_cursors();
veltra::Task<std::expected<ChatViewStates, ApiError>> fetch_chat_view_states();

}  // namespace tavik::api
