#pragma once
// The user's per-chat pinned, archived and spammed flags as the server keeps
// them. Main thread only.

#include <optional>
#include <string>
#include <string_view>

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

// POST /v1/me/chat-view/{chat} with the given flags only; true on a 2xx
// answer. Signed out sends nothing.
veltra::Task<bool> set_chat_view_flags(std::string chat_id, std::optional<bool> pinned,
                                       std::optional<bool> archived, std::optional<bool> spammed);

}  // namespace tavik::api
