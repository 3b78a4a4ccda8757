#include "src/ui/chat_list/chat_list_rows/system_note_preview.h"

#include "src/ui/state/device_time/time_texts.h"

namespace tavik::chat_list {

wire::ChatMessage system_note_preview(const store::HomeEventRecord& event) {
  wire::ChatMessage m;
  m.set_id(event.id());
  m.set_text(event.text());
  m.set_sent_at_ts(event.created_at() > 0 ? event.created_at() : 0);
  m.set_time(device_time::format_time_ago(event.created_at()));
  m.set_is_outgoing(false);
  m.set_is_delivered(true);
  m.set_sender_id("system_message");
  return m;
}

}  // namespace tavik::chat_list
