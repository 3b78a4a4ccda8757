/*
 * Runs AdsSection in a TestDom against a fresh account's store and checks both the stored value
 * and the note that appears while ads are on. Clicks leave a task waiting, and advance(0) lets it
 * finish before the result is read.
 */
#include "src/ui/settings/ads/ads.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::settings_ads {
namespace {

using veltra::testing::TestDom;

class Ads : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // This flag is global and would otherwise carry Law Enforcement mode into the next test.
    le_mode::LE_SESSION_ACTIVE.set(false);
    app_client_store::testing::start_fresh_account();
  }
  static void click_row(TestDom& dom) {
    dom.click(*dom.find_by_attribute("data-app-test", "ads-switch-row"));
  }
  static bool note(TestDom& dom) { return dom.find_by_attribute("data-app-test", "ads-note").has_value(); }
};

TEST_F(Ads, OffUntilChosenAndADoubleClickChangesOnce) {
  EXPECT_FALSE(ads_enabled());
  TestDom dom(AdsSection);
  EXPECT_FALSE(note(dom));
  click_row(dom);
  // Lands before advance(0), while saving is still set. If it counted, two flips would bring the
  // value back to false.
  click_row(dom);
  dom.advance(0);
  EXPECT_EQ(local_store::get_bool_value(kAdsOverrideKey), true);
  EXPECT_TRUE(note(dom));
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "ads-note")),
            "Ads help keep Tavik Chat free for everyone.");
  click_row(dom);
  dom.advance(0);
  EXPECT_EQ(local_store::get_bool_value(kAdsOverrideKey), false) << "stored off, no longer absent";
  EXPECT_FALSE(note(dom));
}

TEST_F(Ads, LawEnforcementModeLeavesTheSwitchAlone) {
  // Starts from true, so a click that got through would show as false below.
  set_ads_enabled_override(true);
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(AdsSection);
  click_row(dom);
  dom.advance(0);
  EXPECT_TRUE(ads_enabled());
  EXPECT_TRUE(note(dom));
  bool toast = false;
  for (const auto& script : dom.document().scripts())
    toast = toast || script->source().find("You can't do this in law enforcement mode") != std::string::npos;
  EXPECT_TRUE(toast);
}

}  // namespace
}  // namespace tavik::settings_ads
