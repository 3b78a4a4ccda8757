/*
 * Applies message and delete frames to the client's state. apply_message drops frames without a
 * channel or from outside the DM, then notes pending group calls and the last delivered id, and
 * only then puts the text into the live list and the conversation. A DM from another account also
 * goes to dm_inbound. Both arms end by queueing a refresh tick.
 */
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "src/models/chat_ids.h"
#include "src/ui/call_runtime/dm_members.h"
#include "src/ui/call_runtime/frame_arms.h"
#include "src/ui/call_runtime/live_messages/live_messages.h"
#include "src/ui/calls/call_log_record.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/chat_messages_api/local_message_body.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/state/dm_inbound/accept_inbound_dm.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/self_notes_sync/self_note_merge.h"
#include "src/ui/state/signal_queue/refresh_tick.h"

namespace tavik::call_runtime::detail {

namespace {

// The reader tells its own messages by sender_id: reading the session for
// every group message would cost more than the rest of the frame.
LiveText live_text_of(const wire::Message& frame) {
  // The texts are views into the frame, so the result must not outlive it. The send time is
  // derived from the message id.
  return {.text = frame.body(),
          .sender_id = frame.author_id(),
          .sender_name = frame.author_slug(),
          .server_message_id = frame.message_id(),
          .sent_at_ts = chat_local::snowflake_unix_seconds(frame.message_id()),
          .client_nonce = frame.has_client_nonce() ? std::optional<std::string_view>(frame.client_nonce())
                                                   : std::nullopt};
}

// Acts only on a body that parses as a call record, is still pending and belongs to a group; other
// bodies pass without effect.
void remember_pending_group_call(const wire::Message& frame) {
  const auto record = calls::parse_call_record_body(frame.body());
  if (record && record->outcome == calls::CallLineOutcome::LinePending && record->is_group) {
    calls::remember_group_call(frame.channel_id(), record->call_id);
  }
}

}  // namespace

void apply_message(wire::Message& frame) {
  const std::string& chat_id = frame.channel_id();
  if (chat_id.empty()) return;
  // Stands before the first state change, so a dropped frame moves neither the group calls nor the
  // last delivered id.
  if (from_outside_dm(chat_id, frame.author_id(), "message")) return;
  remember_pending_group_call(frame);
  // A frame without an id reads as 0 and leaves the mark alone.
  if (frame.message_id() > 0) chat_local::bump_last_delivered(chat_id, frame.message_id());

  if (chat_id == api::kSelfNotesRoom) {
    // The notes chat also keeps its own records. There is no return here: a note goes on into the
    // live list like any other message.
    self_notes::merge_live_self_note({.server_message_id = frame.message_id(),
                                      .client_nonce = frame.has_client_nonce() ? frame.client_nonce() : "",
                                      .body = frame.body(),
                                      .kind = frame.msg_kind().empty() ? "text" : frame.msg_kind(),
                                      .sent_at_s = chat_local::snowflake_unix_seconds(frame.message_id())});
  }
  push_live_message(chat_id, live_text_of(frame));
  // Gets only the chat id, so the message has to be in the live list before this call.
  conversation::merge_live(chat_id);
  if (chat_id != api::kSelfNotesRoom && models::is_dm_chat_id(chat_id) &&
      !identity::is_signed_in_account(frame.author_id())) {
    // Without a slug the chat id stands in for the name, and the third argument tells which of the
    // two it is.
    const bool has_slug = !frame.author_slug().empty();
    dm_inbound::accept_inbound_dm(chat_id, has_slug ? std::string_view(frame.author_slug()) : chat_id,
                                  has_slug ? "username" : "opaque-dm", frame.body(), frame.message_id());
  }
  signal_queue::queue_refresh_tick();
}

void apply_delete(const wire::Delete& deleted) {
  // An absent id reads as 0, so anything below 1 names no message.
  if (deleted.channel_id().empty() || deleted.msg_id() < 1) return;
  conversation::apply_deleted(deleted.channel_id(), deleted.msg_id());
  signal_queue::queue_refresh_tick();
}

}  // namespace tavik::call_runtime::detail
