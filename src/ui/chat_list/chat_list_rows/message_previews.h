#pragma once
// The preview lines of a chat's cached messages, for the chat list rows and
// the report action, and the preview of one message. Main thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/ui/chat_list/chat_list_rows/cached_lists.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_list {

// Who a cached message is from, for its preview: the own label for an
// outgoing one; else the sender id's display name; else the sender name;
// else the DM peer's name; none when all are blank. The own label comes
// through `lists`, read once per build.
std::optional<std::string> message_sender_label(std::string_view chat_id, const wire::ChatMessage& message,
                                                CachedLists& lists);

// The preview line of the newest cached message that yields one, with its
// send time (Unix seconds).
struct TimedPreview {
  std::string line;
  std::int64_t time = 0;
};
std::optional<TimedPreview> newest_message_preview(std::string_view chat_id, CachedLists& lists);

// The line of newest_message_preview.
std::optional<std::string> last_message_preview(std::string_view chat_id);

// The newest incoming cached message with a time and a preview line: its
// time (Unix seconds) and line.
std::optional<std::pair<std::int64_t, std::string>> recent_messages_for_report(std::string_view chat_id);

// A message as a preview: its server id and its one-line text with its
// sender's label.
struct MessagePreviewEntry {
  std::int64_t server_message_id = 0;
  std::string text;
  bool operator==(const MessagePreviewEntry&) const = default;
};
// None without a positive server id, or for a body that gives no line (a
// blank body, a "[chat-audit]" line).
std::optional<MessagePreviewEntry> message_preview_entry(std::string_view chat_id,
                                                         const wire::ChatMessage& message);

}  // namespace tavik::chat_list
