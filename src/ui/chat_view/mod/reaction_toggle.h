#pragma once
// Reacting to a message of the open chat with an emoji, or taking the
// reaction back. Main thread only.
//
// Local for now: the message's chips change and the chat's list is stored;
// the user's reaction list and the service's reaction requests are not
// touched here yet.

#include <cstdint>
#include <string_view>

#include "src/ui/chat_view/chat_messages/chat_messages_signal.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view {

// In Law Enforcement mode only shows the refusal toast. Otherwise, for the
// message with that local id (none: nothing happens) and the signed-in
// account (unknown: nothing happens): when the emoji's chip lists the
// account, the account leaves it (and an emptied chip goes); else the
// account joins the emoji's chip, a new chip at the end when there is none.
// Then the list is stored under `chat_key`.
void toggle_reaction(const veltra::Signal<ChatMessageList>& messages, std::uint32_t local_id,
                     std::string_view emoji, std::string_view chat_key);

}  // namespace tavik::chat_view
