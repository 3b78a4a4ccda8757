/*
 * Drives toggle_reaction against a list of one message and checks the chips as flat strings, the
 * cached list and the refusal toast. The list's signal comes from a hook inside Holder, so a
 * TestDom over Holder has to exist before a test toggles. The handle sits in a file-level
 * variable, which the tests and the chips helper read.
 */
#include "src/ui/chat_view/mod/reaction_toggle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid7";

veltra::Signal<ChatMessageList> messages;

veltra::Element Holder() {
  // Message 4 starts with one chip that lists account 7 and not the signed-in account 1, so
  // toggling 👍 joins an existing chip while 😀 has to create one.
  messages = veltra::use_signal([] {
    std::vector<wire::ChatMessage> list(1);
    list[0].set_id(4);
    auto* theirs = list[0].add_reactions();
    theirs->set_emoji("👍");
    theirs->add_tavikaccountid("tavikaccountid7");
    return ChatMessageList{chat_local::SharedMessages(std::move(list))};
  });
  return veltra::empty();
}

// Each chip as "emoji:account,account".
std::vector<std::string> chips() {
  std::vector<std::string> out;
  for (const auto& chip : messages.peek().items.front().reactions()) {
    std::string line = chip.emoji() + ":";
    for (const auto& id : chip.tavikaccountid()) line += id + ",";
    out.push_back(line);
  }
  return out;
}

class ReactionToggle : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  void TearDown() override {
    // The handle outlives the test's TestDom, which is a local of the test body, so it is replaced
    // by an empty one here.
    messages = {};
    app_client_store::testing::start_fresh_account();
  }
};

TEST_F(ReactionToggle, TheSameEmojiAddsThenTakesBackAndASecondJoinsItsOwnChip) {
  veltra::testing::TestDom dom(Holder);
  toggle_reaction(messages, 4, "😀", kChat);
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,", "😀:tavikaccountid1,"}));
  toggle_reaction(messages, 4, "👍", kChat);
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,tavikaccountid1,", "😀:tavikaccountid1,"}));
  toggle_reaction(messages, 4, "😀", kChat);
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,tavikaccountid1,"}));
  // Stops the test when nothing was cached, since the next line dereferences the result.
  ASSERT_TRUE(chat_local::load_cached_chat_messages(kChat));
  EXPECT_EQ(chat_local::load_cached_chat_messages(kChat)->front().reactions_size(), 1) << "stored";

  toggle_reaction(messages, 99, "😀", kChat);  // no such message
  EXPECT_EQ(chips().size(), 1u);
}

TEST_F(ReactionToggle, LawEnforcementModeOnlyShowsTheRefusal) {
  veltra::testing::TestDom dom(Holder);
  le_mode::LE_SESSION_ACTIVE.set(true);
  toggle_reaction(messages, 4, "😀", kChat);
  // The toast is looked for in the last document, so pending work is settled before that is read.
  dom.settle();
  EXPECT_EQ(chips(), (std::vector<std::string>{"👍:tavikaccountid7,"}));
  ASSERT_TRUE(dom.document().last());
  EXPECT_NE(dom.document().last()->source().find("You can't do this in law enforcement mode"),
            std::string::npos);
}

}  // namespace
}  // namespace tavik::chat_view
