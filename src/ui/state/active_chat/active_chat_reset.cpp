/*
 * Puts four global signals back to their empty values with plain writes, so a repeated call ends
 * in the same state.
 */
#include "src/ui/state/active_chat/active_chat_reset.h"

#include "src/ui/chat_view/active_chat/active_chat.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::app {

void reset_active_chat_state() {
  chat_view::CHAT_VIEW_ACTIVE.set(false);
  chat_view::CHAT_MESSAGES.set(chat_view::ChatMessageList{});
  chat_view::OPEN_CHAT_ID.set(std::nullopt);
  ui_flags::RETURN_SCREEN.set(std::nullopt);
}

}  // namespace tavik::app
