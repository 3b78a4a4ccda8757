#pragma once
// Reacting to a message of the open chat with an emoji, or taking the
// reaction back: the message's chips, the user's reaction list and, for a
// message the service knows, the service. Main thread only.

#include <cstdint>
#include <string_view>

#include "src/ui/chat_view/conversation/conversation.h"

namespace tavik::chat_view {

// In Law Enforcement mode only shows the refusal toast. Otherwise, for the
// open conversation's message with that local id (none: nothing happens) and the signed-in
// account (unknown: nothing happens):
//
// 1. When the emoji's chip lists the account, the account leaves it (and an
//    emptied chip goes): a removal. Else the account joins the emoji's chip,
//    a new chip at the end when there is none: an addition.
// 2. The reaction names the message by its server id, else its source id,
//    else its local id, in the chat message_chat gives (a message whose chat
//    is not known changes nothing). The user's list
//    holds one emoji a message: a removal drops the message's entry, an
//    addition sets it to this emoji. The list is stored and the user state
//    pushed.
// 3. The changed message goes back to the conversation, which stores its
//    list under its key.
// 4. Only for a message with a server id: the service is told (POST or
//    DELETE /v1/me/reactions), fire and forget; no answer undoes anything.
void toggle_reaction(const conversation::Conversation& open, std::uint32_t local_id, std::string_view emoji);

}  // namespace tavik::chat_view
