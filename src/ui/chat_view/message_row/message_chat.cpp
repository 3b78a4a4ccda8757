/*
 * Names the chat that holds a message, testing for a source chat first because the lookup by
 * server id needs one.
 */
#include "src/ui/chat_view/message_row/message_row.h"

#include "src/ui/chat_local/group_channel_ids.h"

namespace tavik::chat_view {

std::optional<std::string> message_chat(std::string_view chat_key, const wire::ChatMessage& m) {
  if (m.source_chat_id().empty()) return std::string(chat_key);
  if (m.server_message_id() > 0)
    return chat_local::chat_holding_message(m.source_chat_id(), m.server_message_id());
  return m.source_chat_id();
}

}  // namespace tavik::chat_view
