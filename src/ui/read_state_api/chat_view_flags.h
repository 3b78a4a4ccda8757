#pragma once
// The user's per-chat pinned, archived and spammed flags as the server keeps
// them. Main thread only.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/api_error.h"
#include "veltra/task.h"

namespace tavik::api {

// The server's record of the flags; all three keys are required.
struct ChatViewWire {
  bool pinned = false;
  bool archived = false;
  bool spammed = false;
  bool operator==(const ChatViewWire&) const = default;
};

// None unless the text is a JSON object with the three keys as booleans.
std::optional<ChatViewWire> parse_chat_view_wire(std::string_view json_text);

// POST /v1/me/chat-view/{chat} with the given flags only. Signed out sends
// nothing.
veltra::Task<std::expected<void, ApiError>> set_chat_view_flags(std::string chat_id,
                                                                std::optional<bool> pinned,
                                                                std::optional<bool> archived,
                                                                std::optional<bool> spammed);

}  // namespace tavik::api
