/*
 * Builds the message list that shows the feed, one message per line in the order given, ready for
 * the chat view.
 */
#include "src/ui/app/home_feed/feed_messages.h"

#include <string>

#include "src/models/utf8.h"
#include "src/ui/body_markers/preview.h"

namespace tavik::home_feed {

chat_view::ChatMessageList feed_messages(const FeedLines& lines) {
  chat_view::ChatMessageList list;
  auto& items = list.items.mut();
  items.reserve(lines.size());
  for (const FeedLine& line : lines) {
    wire::ChatMessage& m = items.emplace_back();
    m.set_id(line.id);
    // A line carries the start of a long message only (the chat shows it whole).
    m.set_text(models::shortened(line.text, body_markers::kPreviewMaxChars));
    m.set_time(std::string(line.time));
    m.set_sent_at_ts(line.sent_at_ts);
    m.set_is_outgoing(line.is_outgoing);
    m.set_is_delivered(true);
    m.set_censored(line.censored);
    if (!line.entry_id.empty()) m.set_source_chat_id(std::string(line.entry_id));
    // The number means something only within a source chat, so it needs an entry id as well; 0 or
    // less leaves the field unset rather than pointing at a message.
    if (!line.entry_id.empty() && line.message_number > 0) m.set_source_message_id(line.message_number);
  }
  return list;
}

}  // namespace tavik::home_feed
