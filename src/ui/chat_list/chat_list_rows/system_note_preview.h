#pragma once
// A stored Home event shown as a message: the event's own text as a centred
// system line, at the event's time.

#include "src/ui/local_store/proto/home_events.pb.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_list {

// Incoming and delivered, with the event's text, its time as sent_at_ts and
// format_time_ago of it as the time label, and the event's id as the
// message id. A system line carries the sender "system_message".
wire::ChatMessage system_note_preview(const store::HomeEventRecord& event);

}  // namespace tavik::chat_list
