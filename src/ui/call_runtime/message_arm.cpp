#include <string>
#include <utility>

#include "src/models/chat_ids.h"
#include "src/ui/app/dm_inbound/accept_inbound_dm.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/app/self_notes_sync/self_note_merge.h"
#include "src/ui/app/signal_queue/refresh_tick.h"
#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/live_messages.h"
#include "src/ui/calls/call_chats.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_messages_api/local_message_body.h"

namespace tavik::call_runtime::detail {

namespace {

// The reader tells its own messages by sender_id: reading the session for
// every group message would cost more than the rest of the frame. With
// `take`, the texts are swapped out of the frame, which nobody reads after:
// the record's old buffers go with the frame, which frees them.
void fill_live_message(wire::Message& frame, wire::ChatMessage& message, bool take) {
  if (take) {
    message.mutable_text()->swap(*frame.mutable_body());
    message.mutable_sender_id()->swap(*frame.mutable_author_id());
    message.mutable_sender_name()->swap(*frame.mutable_author_slug());
  } else {
    message.set_text(frame.body());
    message.set_sender_id(frame.author_id());
    message.set_sender_name(frame.author_slug());
  }
  message.set_is_delivered(true);
  message.set_sent_at_ts(chat_local::snowflake_unix_seconds(frame.message_id()));
  message.set_server_message_id(frame.message_id());
  if (frame.has_client_nonce()) message.set_client_nonce(frame.client_nonce());
}

void remember_group_call(const wire::Message& frame) {
  const auto record = calls::parse_call_record_body(frame.body());
  if (record && record->outcome == calls::CallLineOutcome::LinePending && record->is_group) {
    calls::remember_call_chat(record->call_id, frame.channel_id());
  }
}

}  // namespace

void apply_message(wire::Message& frame) {
  const std::string& chat_id = frame.channel_id();
  if (chat_id.empty()) return;
  remember_group_call(frame);
  if (frame.message_id() > 0) chat_local::bump_last_delivered(chat_id, frame.message_id());

  if (chat_id == api::kSelfNotesRoom) {
    self_notes::merge_live_self_note({.server_message_id = frame.message_id(),
                                      .client_nonce = frame.has_client_nonce() ? frame.client_nonce() : "",
                                      .body = frame.body(),
                                      .kind = frame.msg_kind().empty() ? "text" : frame.msg_kind(),
                                      .sent_at_s = chat_local::snowflake_unix_seconds(frame.message_id())});
    push_live_message(chat_id, [&](wire::ChatMessage& message) { fill_live_message(frame, message, true); });
  } else if (!models::is_dm_chat_id(chat_id)) {
    push_live_message(chat_id, [&](wire::ChatMessage& message) { fill_live_message(frame, message, true); });
  } else {
    // The received-DM record below still reads the texts.
    push_live_message(chat_id, [&](wire::ChatMessage& message) { fill_live_message(frame, message, false); });
    if (frame.author_id() != identity::signed_in_account_id().value_or(std::string())) {
      const bool has_slug = !frame.author_slug().empty();
      dm_inbound::accept_inbound_dm(chat_id, has_slug ? std::string_view(frame.author_slug()) : chat_id,
                                    has_slug ? "username" : "opaque-dm", frame.body(), frame.message_id());
    }
  }
  signal_queue::queue_refresh_tick();
}

}  // namespace tavik::call_runtime::detail
