/*
 * Renders a probe that builds a chat view's state and attaches use_row_answers to it, then sets
 * signals or calls row actions from outside and checks the outcome. The probe copies its state
 * into a file-level optional, which is filled only once a TestDom has rendered it. Jumps and
 * sender cards are answered by effects, so those checks come after a settle; row actions change
 * the signals within the call and are checked at once.
 */
#include "src/ui/chat_view/mod/row_answers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/proto/cache_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

constexpr const char* kOwn = "tavikaccountid1";
constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";

std::optional<ChatViewState> probed;
std::vector<std::string> listed_opened;
std::vector<std::tuple<std::string, std::string, bool>> contacts_opened;

veltra::Element AnswersProbe(const ChatViewProps& p) {
  const ChatViewState s = use_chat_view_state(p);
  use_row_answers(p, s);
  // The copy gives the tests the signals of the rendered view, so setting one of them reaches the
  // effects.
  probed = s;
  return veltra::empty();
}

ChatViewProps props(std::string chat_id) {
  ChatViewProps p;
  p.chat_id = std::move(chat_id);
  p.callbacks.on_open_listed_chat = [](std::string chat, std::optional<std::int64_t> number) {
    // The number is added only when there is one: "grp-1@12" is chat grp-1 at message 12, and a
    // bare "grp-1" would mean no message was given.
    listed_opened.push_back(number ? chat + "@" + std::to_string(*number) : chat);
  };
  p.callbacks.on_open_contact = [](std::string id, std::string name, bool own) {
    contacts_opened.emplace_back(std::move(id), std::move(name), own);
  };
  return p;
}

class RowAnswers : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kOwn);
  }
  void TearDown() override {
    probed.reset();
    // The logs are file-level, so calls left in them would show up in the next test's comparison.
    listed_opened.clear();
    contacts_opened.clear();
    app_client_store::testing::start_fresh_account();
  }
};

TEST_F(RowAnswers, AJumpOpensItsChatAndASenderCardItsContact) {
  TestDom dom(AnswersProbe, props(kDm));
  probed->jump_target.set(message_row::JumpTarget{"grp-1", "Garden", 12});
  dom.settle();
  EXPECT_EQ(listed_opened, std::vector<std::string>{"grp-1@12"}) << "with the message to show";
  EXPECT_FALSE(probed->jump_target.peek()) << "answered once";

  probed->sender_card.set({"Ann", "grp-1", false, "tavikaccountid4"});
  // Settled before the second card is set, because the signal holds one card at a time and the
  // first would be overwritten unanswered.
  dom.settle();
  // A direct chat's card without an id names the chat's peer.
  probed->sender_card.set({"Seven", kDm, false, ""});
  dom.settle();
  using Opened = std::tuple<std::string, std::string, bool>;
  EXPECT_EQ(contacts_opened,
            (std::vector<Opened>{{"tavikaccountid4", "Ann", false}, {"tavikaccountid7", "Seven", false}}));
  EXPECT_EQ(probed->sender_card.peek(), message_row::SenderCard{});
}

TEST_F(RowAnswers, TheAddButtonOpensTheEmojiSheetToReactAndANameTapMentionsTheMember) {
  const ChatViewProps p = props("grp-1");
  TestDom dom(AnswersProbe, p);
  const message_row::RowActions actions = row_actions(p, *probed);
  // The other tab and an open attach menu are set up first, so the checks below show that
  // add_reaction changed them and did not just find them that way.
  probed->picker_tab.set(1);
  probed->composer.attach_menu_open.set(true);
  actions.add_reaction(4);
  EXPECT_EQ(probed->reaction_target.peek(), std::optional<std::uint32_t>(4))
      << "\"More Emoji\" for the message";
  EXPECT_TRUE(probed->composer.gif_picker_open.peek());
  EXPECT_EQ(probed->picker_tab.peek(), 0) << "on the emoji tab";
  EXPECT_FALSE(probed->composer.attach_menu_open.peek());
  EXPECT_EQ(probed->message_menu.menu_target.peek(), -1) << "the message menu stays shut";
  // A local id beyond the menu's signed key still reacts.
  actions.add_reaction(0x8000'0001u);
  EXPECT_EQ(probed->reaction_target.peek(), std::optional<std::uint32_t>(0x8000'0001u));

  store::CachedContact ann;
  ann.set_tavikaccountid("tavikaccountid4");
  ann.set_username("Ann");
  // A mention needs a label for the account, and this cached contact supplies "Ann"; account 9
  // gets no such entry, so its mention changes nothing.
  api::store_cached_contact(ann);
  probed->composer.composer_text.set("hi");
  actions.mention("tavikaccountid4");
  EXPECT_EQ(probed->composer.composer_text.peek(), "hi@Ann ");
  EXPECT_TRUE(probed->composer_focus.peek());
  actions.mention("tavikaccountid9");  // nobody known: nothing
  EXPECT_EQ(probed->composer.composer_text.peek(), "hi@Ann ");
}

}  // namespace
}  // namespace tavik::chat_view
