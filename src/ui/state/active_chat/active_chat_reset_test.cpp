/*
 * Fills the signals that the reset clears, plus one it must leave alone, then checks both groups
 * after a single call.
 */
#include "src/ui/state/active_chat/active_chat_reset.h"

#include <gtest/gtest.h>

#include "src/ui/chat_view/active_chat/active_chat.h"
#include "src/ui/chat_view/chat_messages/chat_messages.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::app {
namespace {

TEST(ActiveChatReset, ClearsTheOpenChatAndTheReturnScreenButNotOtherFlags) {
  // Global signals outlive a single test, so they are reset here and again at the end.
  veltra::reset_all_global_signals();
  chat_view::CHAT_VIEW_ACTIVE.set(true);
  chat_view::OPEN_CHAT_ID.set("app-dm:a-b");
  // One default message is enough to make the later check for an empty list meaningful.
  chat_view::CHAT_MESSAGES.with_mut(
      [](chat_view::ChatMessageList& list) { list.items.mut().emplace_back(); });
  ui_flags::RETURN_SCREEN.set(AppScreen{screens::Account{}});
  ui_flags::CHAT_OPENED_FROM_HOME.set(true);

  reset_active_chat_state();

  EXPECT_FALSE(chat_view::CHAT_VIEW_ACTIVE.peek());
  EXPECT_FALSE(chat_view::OPEN_CHAT_ID.peek());
  EXPECT_TRUE(chat_view::CHAT_MESSAGES.peek().items.empty());
  EXPECT_FALSE(ui_flags::RETURN_SCREEN.peek());
  EXPECT_TRUE(ui_flags::CHAT_OPENED_FROM_HOME.peek()) << "the back handlers own that flag";
  veltra::reset_all_global_signals();
}

}  // namespace
}  // namespace tavik::app
