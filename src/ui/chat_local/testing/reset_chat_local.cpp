/*
 * Puts a default-constructed state in place of the one the chat-local functions share.
 */
#include "src/ui/chat_local/testing/reset_chat_local.h"

#include "src/ui/chat_local/chat_local_state.h"

namespace tavik::chat_local {

void testing::reset_chat_local() { detail::chat_local_state() = {}; }

}  // namespace tavik::chat_local
