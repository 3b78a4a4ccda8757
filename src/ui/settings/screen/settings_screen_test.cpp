#include "src/ui/settings/screen/settings_screen.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/app/pin_gate/pin_gate.h"
#include "src/ui/settings/screen/settings_pages.h"
#include "src/ui/settings/settings_page.h"
#include "veltra/testing/test_dom.h"

namespace tavik::settings {
namespace {

using veltra::testing::TestDom;

int account_opened = 0;

veltra::Element Screen() {
  return veltra::component(SettingsScreen,
                           {.controls = {{"go-open-account", "open_account", [] { ++account_opened; }}}});
}

class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    account_opened = 0;
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(SettingsScreenTest, TheEntryOpensThePageAndTheShellControlsStayReachable) {
  TestDom dom(Screen);
  ASSERT_TRUE(dom.find_by_id("screen-contacts"));
  dom.click(*dom.find_by_id("go-open-account"));
  EXPECT_EQ(account_opened, 1);

  dom.click(*dom.find_by_text("OCD Easy on Brain"));
  EXPECT_EQ(SETTINGS_PAGE.peek(), "OCD Easy on Brain");
  EXPECT_TRUE(dom.find_by_id("ocd-easy-on-brain"));
  EXPECT_TRUE(dom.find_by_id("screen-contacts"));

  // The page state lives with the screen: an open PIN card survives a
  // re-render of the page.
  dom.click(*dom.find_by_text("Set"));
  pin_gate::OCD_GATE_SIGNALS.send_gif.set(true);
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("Save PIN"));

  dom.click(*dom.find_by_id("settings-back"));
  EXPECT_EQ(SETTINGS_PAGE.peek(), "");
  EXPECT_TRUE(dom.find_by_id("go-open-account"));
}

// Every page of the table has its row in the list, in order, and opens under
// its own title; an unknown page name shows the list.
TEST_F(SettingsScreenTest, EveryPageOfTheTableHasItsRowAndOpensUnderItsTitle) {
  TestDom dom(Screen);
  ASSERT_FALSE(settings_pages().empty());
  for (const SettingsPageEntry& page : settings_pages()) {
    SCOPED_TRACE(std::string(page.title));
    const auto row = dom.find_by_id(page.entry_id);
    ASSERT_TRUE(row);
    EXPECT_EQ(dom.text(*row), page.title);
    dom.click(*row);
    EXPECT_EQ(SETTINGS_PAGE.peek(), page.title);
    EXPECT_FALSE(dom.find_by_id(page.entry_id));
    EXPECT_TRUE(dom.find_by_id("settings-back"));
    EXPECT_TRUE(dom.find_by_text(page.title));
    dom.click(*dom.find_by_id("settings-back"));
  }
  EXPECT_EQ(find_settings_page(""), nullptr);
  SETTINGS_PAGE.set(std::string(kBirthdaySettingsPage));
  dom.settle();
  EXPECT_TRUE(dom.find_by_id(settings_pages().front().entry_id)) << "no page of that name yet: the list";
}

}  // namespace
}  // namespace tavik::settings
