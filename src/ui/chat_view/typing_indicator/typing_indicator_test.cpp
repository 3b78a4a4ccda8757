#include "src/ui/chat_view/typing_indicator/typing_indicator.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/models/clock.h"
#include "src/ui/call_runtime/typing_peers.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::typing_indicator {
namespace {

using veltra::testing::TestDom;

veltra::Signal<std::string> open_chat;

veltra::Element Host() {
  auto chat = veltra::use_signal(std::string("c1"));
  open_chat = chat;
  return veltra::component(TypingIndicator,
                           {.group_id = "", .peer_name = "Dee", .chat_id = chat, .is_group = false});
}

class TypingIndicatorTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  static std::optional<std::string> line(TestDom& dom) {
    const auto el = dom.find_by_attribute("data-app-test", "typing-indicator");
    return el ? std::optional(dom.text(*el)) : std::nullopt;
  }
  static void typing(const char* chat, const char* account, bool on = true) {
    call_runtime::note_typing(chat, account, on, models::now_unix_ms());
  }
};

TEST_F(TypingIndicatorTest, SentencesFollowTheTypistsAndExpireWithinSevenSeconds) {
  TestDom dom(Host);
  EXPECT_FALSE(line(dom));
  typing("c1", "b12");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee is typing\u2026");
  typing("c1", "a34");
  typing("c2", "z99");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee and Dee are typing\u2026");
  typing("c1", "c56");
  dom.settle();
  EXPECT_EQ(line(dom), "Several people are typing\u2026");
  typing("c1", "c56", false);
  dom.settle();
  EXPECT_EQ(line(dom), "Dee and Dee are typing\u2026");

  // The other chat's typist shows once the view follows it, without a remount.
  open_chat.set("c2");
  dom.settle();
  EXPECT_EQ(line(dom), "Dee is typing\u2026");

  dom.advance(5'999);
  EXPECT_TRUE(line(dom)) << "not expired yet";
  dom.advance(1'001);
  EXPECT_FALSE(line(dom));
}

TEST_F(TypingIndicatorTest, NamesFallBackToSomeone) {
  auto no_name = TypingIndicatorProps{.group_id = "g1", .peer_name = "", .chat_id = {}, .is_group = false};
  EXPECT_EQ(typist_name(no_name, "tavikaccountid9"), "Someone");
  no_name.is_group = true;
  EXPECT_EQ(typist_name(no_name, "tavikaccountid9"), "Someone");
}

}  // namespace
}  // namespace tavik::chat_view::typing_indicator
