/*
 * Copies feed lines into chat messages one for one, setting the sender, source chat and ids only
 * where the line has them.
 */
#include "src/ui/home_feed/feed_messages.h"

#include <string>

namespace tavik::home_feed {

chat_view::ChatMessageList feed_messages(const FeedLines& lines) {
  chat_view::ChatMessageList list;
  auto& items = list.items.mut();
  items.reserve(lines.size());
  for (const FeedLine& line : lines) {
    wire::ChatMessage& m = items.emplace_back();
    m.set_id(line.id);
    m.set_text(std::string(line.body));
    // The row names the line's writer (and where they wrote) by its header.
    if (!line.header.empty()) m.set_sender_name(std::string(line.header));
    if (!line.sender_id.empty()) m.set_sender_id(std::string(line.sender_id));
    m.set_time(std::string(line.time));
    m.set_sent_at_ts(line.sent_at_ts);
    m.set_is_outgoing(line.is_outgoing);
    m.set_is_delivered(true);
    m.set_censored(line.censored);
    // Notes and Home events are built without an entry id, so their messages get no source chat
    // and no ids from it.
    if (!line.entry_id.empty()) m.set_source_chat_id(std::string(line.entry_id));
    // Zero means no number. The outgoing feed gives a group post no message number, so that post
    // names its chat but no message in it, while its server id can still be set.
    if (!line.entry_id.empty() && line.message_number > 0) m.set_source_message_id(line.message_number);
    if (!line.entry_id.empty() && line.server_id > 0) m.set_server_message_id(line.server_id);
  }
  return list;
}

}  // namespace tavik::home_feed
