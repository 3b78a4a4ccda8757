#pragma once
// The chat a message of the open view lives in, as what names it to the
// service (a reaction, a save, a message link, a report) needs it. Main
// thread only: a Home line's group is looked up in the cached channels.

#include <optional>
#include <string>
#include <string_view>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// A message that names a source chat (a Home line): that chat, except that
// a line with a server id from a group lives in the group's channel whose
// cached list holds it (none when no list does). Any other message: the
// view's `chat_key`.
std::optional<std::string> message_chat(std::string_view chat_key, const wire::ChatMessage& message);

}  // namespace tavik::chat_view
