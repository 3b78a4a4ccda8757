// The two bars above the composer: the GIF bar's tags, both bars at once
// with the reply bar first, and the reply bar's close.

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_view/composer/testing/composer_probe.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using testing::probed_composer;
using veltra::testing::TestDom;

// Each test starts signed in on a fresh account, and the account is made fresh again afterwards.
// The chat id in props names the signed-in account as one of its two sides.
class ComposerBars : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid1");
  }
  void TearDown() override {
    // probed_composer is shared by the tests, so it is cleared here before the next one renders
    // its own probe.
    testing::reset_composer_probe();
    app_client_store::testing::start_fresh_account();
  }
  static testing::ComposerProbeProps props() {
    testing::ComposerProbeProps p;
    p.chat_id = "app-dm:tavikaccountid1-tavikaccountid7";
    p.title = "Seven";
    return p;
  }
};

TEST_F(ComposerBars, BothBarsShowReplyFirstAndTheGifBarNamesItsTags) {
  // The probe has to be rendered first: the lines below dereference probed_composer to reach the
  // composer's signals.
  TestDom dom(testing::ComposerProbe, props());
  GifSelection gif;
  gif.title = "cat falls";
  gif.url = "https://media.example/g.gif";
  gif.texts = {"funny", "cat"};
  probed_composer->composer.pending_gif.set(gif);
  probed_composer->composer.reply_target.set("Seven: hi there");
  // The explicit 64-bit type picks the alternative of ReplyTargetId; a 32-bit number would be the
  // other kind of id.
  probed_composer->composer.reply_target_id.set(ReplyTargetId{std::uint64_t{900}});
  dom.settle();
  const auto gif_bar = dom.find_by_attribute("data-app-test", "gif-bar");
  const auto reply_bar = dom.find_by_attribute("data-app-test", "reply-bar");
  ASSERT_TRUE(gif_bar && reply_bar);
  EXPECT_NE(dom.text(*gif_bar).find("GIF attachment - #funny #cat"), std::string::npos);
  // The bar's label and the target's text are separate pieces, and their joined text has no blank
  // between them.
  EXPECT_EQ(dom.text(*reply_bar), "ReplySeven: hi there");
  const std::string html = dom.html();
  // Position in the markup stands for order on screen: the smaller offset is the upper bar.
  EXPECT_LT(html.find("data-app-test=\"reply-bar\""), html.find("data-app-test=\"gif-bar\""));

  dom.click(*dom.find_by_attribute("data-app-test", "reply-bar-close"));
  // Both halves of the reply go, while the GIF bar checked below stays.
  EXPECT_FALSE(probed_composer->composer.reply_target.peek());
  EXPECT_FALSE(probed_composer->composer.reply_target_id.peek());
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "reply-bar"));
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "gif-bar"));
}

}  // namespace
}  // namespace tavik::chat_view
