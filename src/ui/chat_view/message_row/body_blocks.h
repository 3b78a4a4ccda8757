#pragma once
// The blocks of a full row's content column around its header line: the
// reply preview above it; below it the forwarded line, the voice player, the
// attachments, the pending and failed uploads, the body (a call line or the
// message text), the gifted card, the GIF card and the sticker. Each is
// empty when its kind does not apply. Main thread only: the blocks read the
// outbox, the chat list, the groups, the open group calls, the cards held
// and the media cache.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/body_markers/display_text.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_entry.h"
#include "src/ui/chat_view/message_row/message_row.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::message_row {

struct BodyContext {
  const MessageRowProps& props;
  const wire::ChatMessage& message;  // the working copy the row draws
  std::string_view raw_text;         // its text before the display steps
  const body_markers::DisplayText& display;
  std::string_view sender_name;  // as the header shows it
};

// The own profile's display name, or "You" when it has none.
std::string own_name_or_you();

veltra::Element reply_preview(const BodyContext& c);

// The name a body's words give its writer (a call's caller, a gift's
// giver): a Home line's writer where the line tells it (home_line_writer),
// else the header's name.
std::string body_writer_name(const BodyContext& c);

// Every block below the header line, in the column's order.
std::vector<veltra::Element> blocks_below_header(const BodyContext& c);

}  // namespace tavik::chat_view::message_row
