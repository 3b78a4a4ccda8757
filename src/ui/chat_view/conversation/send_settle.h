#pragma once
// What a send's answer does to its record in the conversation. While a view
// shows the chat the record is the send's own in the open list (its local id
// and nonce together: the local id alone may name another message after a
// re-key or a DM's move to its room); once no view does, it is the record
// with its nonce in the chat's stored list, which may have renumbered it.
// Every change is stored. Main thread only.

#include <cstdint>
#include <string>

#include "src/ui/chat_view/conversation/conversation.h"

namespace tavik::conversation {

struct SentRecord {
  std::string chat_id;         // the chat key when the send started
  std::uint32_t local_id = 0;  // 0: the record with the nonce that has no server id yet
  std::string nonce;
  // What the service took, when it differs from what the record shows (an
  // upload's placeholder that left as the uploaded file): the record takes
  // it with its id. Empty: the record keeps its text.
  std::string body;
};

// Accepted as `server_id`: the server id and its time are stamped on the
// record, which takes its place in the service's order, and the list stored, under `sent_chat_id`, the room
// the service filed a provisional direct message under, which the open chat moves to.
void settle_accepted_send(const Conversation& c, const SentRecord& sent, const std::string& sent_chat_id,
                          std::int64_t server_id);

// The message is not in the chat: its record goes.
void remove_send_record(const Conversation& c, const SentRecord& sent);

// Refused for good: the record stays, marked as never delivered, with the
// refusal's text, so the list keeps it and its row does not claim it sent.
void mark_send_refused(const Conversation& c, const SentRecord& sent, const std::string& reason);

// Moves the open chat from `old_id` to `new_id`: the old id's local data is
// forgotten; when the conversation still shows the old id it takes the new
// id's stored list (else stores its own there), the new key, and local ids
// above every id of the list.
void rekey(const Conversation& c, const std::string& old_id, const std::string& new_id);

}  // namespace tavik::conversation
