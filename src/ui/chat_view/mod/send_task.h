#pragma once
// The second half of a send: the request, then the local copy settled by the
// answer. Accepted: the server id is stamped on the record (found by local
// id and nonce together) and the list stored, under the room the service
// filed a provisional direct message under, which the open chat moves to.
// Refused as forbidden or as a blocked mention: the record goes (a blocked
// mention puts the text back in the composer). Refused for good otherwise
// (muted, archived, locked, too long, any other final status): the record
// stays, not delivered, with the refusal's text, which is also toasted.
// Anything else (the outbox resends it) leaves the record as it is. The task runs detached and outlives the
// view: the conversation settles the record (conversation/send_settle.h), in the chat's stored list once the
// view is gone. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/composer/attach_menu.h"
#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/task.h"

namespace tavik::chat_view {

struct SendTaskInput {
  std::optional<std::int64_t> reply_to;
  std::string body;
  std::string nonce;
  std::string chat_id;        // the chat key when the send started
  std::string composer_text;  // the trimmed, capped text (put back on a blocked mention)
  std::uint32_t local_id = 0;
  bool no_gif = true;
  ChatViewState state;
};

// Spawns the send detached; returns at once.
void start_send_task(SendTaskInput input);

// The chat's send of a shared contact or place: spawned detached and settled
// by settle_shared_send; in the own notes handed to `on_self_note` instead.
veltra::Callback<SharedSend> shared_sender(const ChatViewState& state, bool self_notes,
                                           veltra::Callback<SelfNote> on_self_note);

veltra::Task<void> send_task(SendTaskInput input);

// Applies the answer to the view, or to the stored list when the view is gone.
void settle_send(const SendTaskInput& input, const api::SendChatResult& result);

// The same for a shared contact or place: accepted as above; refused as
// forbidden, the record stays and the refusal notice opens (or, with no
// refusal on record, a toast says the send was not allowed); refused for
// good otherwise, the record stays, not delivered, with the refusal's text,
// as for a typed message; anything else leaves the record without a server
// id.
void settle_shared_send(const SendTaskInput& input, const api::SendChatResult& result);

// Removes the send's record from the view (local id and nonce together),
// storing the list; once the view is gone, from the chat's stored list.
void remove_sent_record(const SendTaskInput& input);

// Moves the open chat from `old_id` to `new_id`: the old id's local data is
// forgotten; when the view still shows the old id it takes the new id's
// stored list (else stores its own there), the new key, and local ids above
// every id of the list.
void rekey_open_chat(const ChatViewState& state, const std::string& old_id, const std::string& new_id);

}  // namespace tavik::chat_view
