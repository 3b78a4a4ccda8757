/*
 * Checks what is stored for blank and padded input, and that a later method wins. These tests have
 * no fixture, so each resets the global signals itself, at the end too, to leave nothing for the
 * next test.
 */
#include "src/ui/state/dm_genesis/dm_start_methods.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "veltra/vdom/global_signal.h"

namespace tavik::dm_genesis {
namespace {

TEST(DmStartMethods, BlankMethodsAreUsernamesAndBlankChatsAreSkipped) {
  struct Case {
    const char* chat;
    const char* method;
    const char* looked_up;
    std::optional<std::string> stored;
  } cases[] = {
      {"chat", "  ", "chat", "username"},
      {"chat", "", "chat", "username"},
      {"chat", " phone number ", "chat", "phone number"},
      {"", "phone", "", std::nullopt},
      {"  ", "phone", "  ", std::nullopt},
      {" chat ", "phone", " chat ", "phone"},  // kept under the chat id as given
  };
  for (const Case& c : cases) {
    // Several cases use the same chat id; without a reset, an entry from one could satisfy the
    // next.
    veltra::reset_all_global_signals();
    remember_dm_start_method(c.chat, c.method);
    EXPECT_EQ(dm_start_method_for(c.looked_up), c.stored) << "(" << c.chat << ", " << c.method << ")";
    // A lookup that finds nothing could also mean an entry under another id, so the map itself
    // must be empty.
    if (!c.stored) EXPECT_TRUE(DM_START_METHODS.peek().empty()) << c.method;
  }
  veltra::reset_all_global_signals();
}

TEST(DmStartMethods, ALaterMethodReplacesTheEarlierOne) {
  veltra::reset_all_global_signals();
  remember_dm_start_method("chat", "phone");
  remember_dm_start_method("chat", "qr");
  EXPECT_EQ(dm_start_method_for("chat"), "qr");
  EXPECT_EQ(DM_START_METHODS.peek().size(), 1u);
  veltra::reset_all_global_signals();
  EXPECT_FALSE(dm_start_method_for("chat")) << "a new account starts without";
}

}  // namespace
}  // namespace tavik::dm_genesis
