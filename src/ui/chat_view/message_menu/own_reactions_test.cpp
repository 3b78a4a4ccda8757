// Whether the user reacted with an emoji: by the message's chip, or by the
// user's own reaction list.

#include "src/ui/chat_view/message_menu/own_reactions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/user_content/my_reactions.h"

namespace tavik::chat_view {
namespace {

using local_store::testing::sign_in_as;

// The account is signed in by the test itself, not by the fixture.
constexpr const char* kReactingAccount = "tavikaccountid1";
constexpr const char* kReactionChat = "app-dm:tavikaccountid1-tavikaccountid7";

// The signed-in account and the reaction list are shared by the whole process, so both ends of a
// test start a fresh account.
class MessageMenuLabels : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(MessageMenuLabels, AReactionCountsByTheChipOrByTheUsersOwnList) {
  sign_in_as(kReactingAccount);
  wire::ChatMessage m;
  m.set_id(3);
  // Points into `m`, so the account added further down changes the very message that is asked
  // about again.
  auto* chip = m.add_reactions();
  chip->set_emoji("👍");
  chip->add_tavikaccountid("tavikaccountid7");
  EXPECT_FALSE(user_reacted_with(kReactionChat, m, "👍")) << "someone else's chip";
  chip->add_tavikaccountid(kReactingAccount);
  EXPECT_TRUE(user_reacted_with(kReactionChat, m, "👍"));
  // No chip has this emoji, so the answer comes from the own list, which has no entry yet.
  EXPECT_FALSE(user_reacted_with(kReactionChat, m, "🔥"));

  // The own list names a message by its chat and its best id.
  struct Case {
    // An id left empty is never set on the message, and an empty source chat is skipped likewise.
    const char* what;
    std::optional<std::int64_t> server_id;
    std::optional<std::int64_t> source_id;
    const char* source_chat;
    user_content::MyReaction listed;
    bool expected;
  } cases[] = {
      {"local id", {}, {}, "", {kReactionChat, 4, "🔥"}, true},
      {"server id first", 90, 80, "", {kReactionChat, 90, "🔥"}, true},
      {"not by the local id once a server id is known", 90, {}, "", {kReactionChat, 4, "🔥"}, false},
      {"source id", {}, 80, "", {kReactionChat, 80, "🔥"}, true},
      {"the source chat", {}, 80, "chat-b", {"chat-b", 80, "🔥"}, true},
      {"another chat", {}, {}, "", {"chat-b", 4, "🔥"}, false},
      {"another emoji", {}, {}, "", {kReactionChat, 4, "👍"}, false},
  };
  for (const Case& c : cases) {
    // This message has no chips, so only the listed entry can make the answer true. With local id
    // 4, a row giving 90 and 80 matches an entry for 90.
    wire::ChatMessage n;
    n.set_id(4);
    if (c.server_id) n.set_server_message_id(*c.server_id);
    if (c.source_id) n.set_source_message_id(*c.source_id);
    if (*c.source_chat) n.set_source_chat_id(c.source_chat);
    // Replaces the whole list, so no row sees the entry of the row before.
    user_content::MY_REACTIONS.set({c.listed});
    EXPECT_EQ(user_reacted_with(kReactionChat, n, "🔥"), c.expected) << c.what;
  }
}

}  // namespace
}  // namespace tavik::chat_view
