#pragma once
// The Home feed's lines as the messages of the Home chat: each line a
// delivered message with its text, time label, send time and position, and
// the chat it opens as its source chat. A line's text is cut to
// body_markers::kPreviewMaxChars characters and "…".

#include "src/ui/app/home_feed/home_feed_lines.h"
#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"

namespace tavik::home_feed {

chat_view::ChatMessageList feed_messages(const FeedLines& lines);

}  // namespace tavik::home_feed
