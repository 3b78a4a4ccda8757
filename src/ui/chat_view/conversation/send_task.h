#pragma once
// The second half of a send: the request, then the local copy settled by the
// answer. Accepted: the server id is stamped on the record (found by local
// id and nonce together) and the list stored, under the room the service
// filed a provisional direct message under, which the open chat moves to.
// Refused as forbidden or as a blocked mention: the record goes (a blocked
// mention also tells the sender, whose composer takes the text back).
// Refused for good otherwise (muted, archived, locked, too long, any other
// final status): the record stays, not delivered, with the refusal's text,
// which is also toasted. Anything else (the outbox resends it) leaves the
// record as it is. The task runs detached and outlives the view: the
// conversation settles the record (send_settle.h) in the live handle, or in
// the chat's stored list once nothing holds it. Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "veltra/task.h"
#include "veltra/vdom/callback.h"

namespace tavik::conversation {

veltra::Task<void> send_task(SendTaskInput input);

// The answer to a shared contact or place: accepted as above; refused as
// forbidden, the record stays and the refusal notice opens (or, with no
// refusal on record, a toast says the send was not allowed); refused for
// good otherwise, the record stays, not delivered, with the refusal's text,
// as for a typed message; anything else leaves the record without a server
// id.
void settle_shared_send(const SendTaskInput& input, const api::SendChatResult& result);

// Removes the send's record (local id and nonce together), storing the list;
// once no view holds the conversation, from the chat's stored list.
void remove_sent_record(const SendTaskInput& input);

}  // namespace tavik::conversation
