#pragma once
// The Home feed's lines as the messages of the Home chat: each line a
// delivered message with its body as text and its header as sender name,
// its time label, send time and position, the chat it opens as its source
// chat and, where the message has one, its server id.

#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/home_feed/home_feed_lines.h"

namespace tavik::home_feed {

chat_view::ChatMessageList feed_messages(const FeedLines& lines);

}  // namespace tavik::home_feed
