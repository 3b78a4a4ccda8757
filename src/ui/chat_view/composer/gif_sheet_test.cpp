// The emoji and GIF sheet as the open chat mounts it: the emoji button opens
// it over the view, a picked emoji reaches the composer field, and a staged
// GIF shows in the bar above the composer until its close control.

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

// Each test gets a new account store and a signed-in account, then mounts ComposerProbe. The probe
// publishes the composer's state through the global probed_composer, so a test can drive the page
// by clicks and check the state behind it.
class GifSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as("tavikaccountid1");
  }
  void TearDown() override {
    // probed_composer outlives a single test, so it is reset here to keep one test's composer from
    // reaching the next.
    testing::reset_composer_probe();
    app_client_store::testing::start_fresh_account();
  }
  static testing::ComposerProbeProps props() {
    testing::ComposerProbeProps p;
    p.chat_id = "app-dm:tavikaccountid1-tavikaccountid7";
    p.title = "Seven";
    return p;
  }
  static veltra::ElementId control(TestDom& dom, std::string_view name) {
    auto found = dom.find_by_attribute("data-app-test", name);
    EXPECT_TRUE(found) << name;
    return *found;
  }
};

TEST_F(GifSheet, TheEmojiButtonOpensTheSheetAndAPickReachesTheComposer) {
  TestDom dom(testing::ComposerProbe, props());
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "gif-picker"));
  dom.click(control(dom, "composer-emoji"));
  ASSERT_TRUE(dom.find_by_attribute("data-app-test", "gif-picker"));
  EXPECT_EQ(dom.style(control(dom, "gif-picker"), "z-index"), "5100");
  // Counted before the pick so that the loop below looks just at scripts the pick added; scripts
  // run while mounting could also name the field.
  const std::size_t scripts_before = dom.document().scripts().size();
  // The control's name carries the code point in hex: 1F600 is U+1F600, the 😀 expected below.
  dom.click(control(dom, "emoji-picker-1F600"));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "gif-picker"));
  EXPECT_EQ(probed_composer->composer.composer_text.peek(), "😀");
  EXPECT_TRUE(probed_composer->composer.composer_has_text.peek());
  bool field_written = false;
  for (std::size_t i = scripts_before; i < dom.document().scripts().size(); ++i)
    field_written |= dom.document().scripts()[i]->source().find("chat-composer-input") != std::string::npos;
  EXPECT_TRUE(field_written) << "set_composer_text puts the text into the page's field";
}

TEST_F(GifSheet, AStagedGifShowsInTheBarUntilItsClose) {
  TestDom dom(testing::ComposerProbe, props());
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "gif-bar"));
  GifSelection gif;
  gif.url = "https://media.example/g.gif";
  gif.key = "klipy-g";
  gif.provider = "KLIPY";
  // Staged straight through the state, without the picker; settle() then lets the view catch up
  // before the bar is looked up.
  probed_composer->composer.pending_gif.set(gif);
  dom.settle();
  const auto bar = control(dom, "gif-bar");
  // No tags were set on the selection, hence "untagged".
  EXPECT_NE(dom.text(bar).find("GIF attachment - untagged"), std::string::npos);
  dom.click(control(dom, "gif-bar-close"));
  // Closing must clear the staged GIF itself, not just hide the bar.
  EXPECT_FALSE(probed_composer->composer.pending_gif.peek());
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "gif-bar"));
}

}  // namespace
}  // namespace tavik::chat_view
