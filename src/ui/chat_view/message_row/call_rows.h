#pragma once
// The call line a call leaves in its chat, drawn as a row: a one-to-one call
// with its outcome, or a group call with its head count that a click joins
// while the call is open in this chat. Main thread only.

#include <string_view>

#include "src/ui/calls/call_log_record.h"
#include "src/ui/chat_view/message_row/body_blocks.h"

namespace tavik::chat_view::message_row {

veltra::Element call_row(const BodyContext& c, const calls::CallLogRecord& record);

}  // namespace tavik::chat_view::message_row
