#include "src/ui/settings/device_time/device_time_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::settings_device_time {
namespace {

using veltra::ElementId;
using veltra::testing::TestDom;

veltra::Element Host() { return device_time_page(veltra::use_signal(false)); }

class DeviceTimePage : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}});
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(0);
  }
  void TearDown() override {
    le_mode::LE_SESSION_ACTIVE.set(false);
    StandInTest::TearDown();
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(0);
  }

  static ElementId by_test(const TestDom& dom, std::string_view name) {
    const auto found = dom.find_by_attribute("data-app-test", name);
    EXPECT_TRUE(found) << name;
    return *found;
  }
  static std::optional<std::int64_t> stored_offset() {
    const auto v = app_client_store::get_value<store::I64Value>(device_time::kDeviceTzOffsetMinutesKey);
    return v ? std::optional<std::int64_t>(v->value()) : std::nullopt;
  }
  static nlohmann::json timezone_posts() { return stand_in().requests("chat_api", "/v1/me/timezone"); }
  static std::int32_t posted_offset(const nlohmann::json& post) {
    return api::testing::recorded_body<api::SetTimezoneRequest>(post).timezone_offset_minutes();
  }
};

TEST_F(DeviceTimePage, TheBoxShowsTheOffsetAndTheListHighlightsItsHour) {
  const struct {
    std::int32_t minutes;
    const char* label;
    int hour;
  } cases[] = {{330, "GMT+5:30", 5}, {-570, "GMT-9:30", -9}, {840, "GMT+14", 14}, {0, "GMT+0", 0}};
  for (const auto& c : cases) {
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(c.minutes);
    TestDom dom(Host);
    EXPECT_EQ(dom.text(by_test(dom, "tz-label")), c.label);
    EXPECT_FALSE(dom.find_by_attribute("data-app-test", "tz-list")) << "closed until the box is clicked";
    dom.click(by_test(dom, "tz-box"));
    const ElementId list = by_test(dom, "tz-list");
    const auto rows = veltra::testing::element_children(dom.node(list));
    ASSERT_EQ(rows.size(), 27u);
    EXPECT_EQ(dom.text(rows.front()->id()), "GMT+14Kiritimati, Kiribati \u00b7 Line Islands \u00b7 \u2014");
    EXPECT_EQ(dom.text(rows.back()->id()),
              "GMT-12Baker Island \u00b7 Howland Island \u00b7 International Date Line West");
    for (const auto* row : rows) {
      const bool chosen = dom.attribute(row->id(), "data-app-test") == "tz-row-" + std::to_string(c.hour);
      EXPECT_EQ(dom.style(row->id(), "font-weight"), chosen ? "700" : "500") << c.minutes;
    }
    dom.click(by_test(dom, "tz-backdrop"));
    EXPECT_FALSE(dom.find_by_attribute("data-app-test", "tz-list"));
  }
}

TEST_F(DeviceTimePage, APickStoresFlagsAndPushesEvenWhenUnchanged) {
  TestDom dom(Host);
  dom.click(by_test(dom, "tz-box"));
  dom.click(by_test(dom, "tz-row--12"));
  EXPECT_EQ(device_time::DEVICE_TZ_OFFSET_MINUTES.peek(), -720);
  EXPECT_EQ(stored_offset(), -720);
  EXPECT_EQ(local_store::get_bool_value(device_time::kDeviceTzDetectedKey), true);
  EXPECT_EQ(dom.text(by_test(dom, "tz-label")), "GMT-12");
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "tz-list")) << "the pick closes the list";
  ASSERT_TRUE(veltra::testing::run_until([] { return timezone_posts().size() == 1; }));
  EXPECT_EQ(posted_offset(timezone_posts()[0]), -720);

  // The same hour again: stored, flagged and sent again.
  app_client_store::remove_value(device_time::kDeviceTzOffsetMinutesKey);
  app_client_store::remove_value(device_time::kDeviceTzDetectedKey);
  dom.click(by_test(dom, "tz-box"));
  dom.click(by_test(dom, "tz-row--12"));
  EXPECT_EQ(stored_offset(), -720);
  EXPECT_EQ(local_store::get_bool_value(device_time::kDeviceTzDetectedKey), true);
  ASSERT_TRUE(veltra::testing::run_until([] { return timezone_posts().size() == 2; }));
  EXPECT_EQ(posted_offset(timezone_posts()[1]), -720);
}

// Leaving the page right after a pick cancels nothing: the save, held by the
// service for a while, is still running once the page has gone, and ends.
TEST_F(DeviceTimePage, APickReachesTheServiceWhenThePageIsLeftAtOnce) {
  stand_in().add_fault({{"path", "/v1/me/timezone"}, {"action", "delay"}, {"delay_ms", 1000}, {"count", 1}});
  const std::size_t before = veltra::testing::live_task_count();
  {
    TestDom dom(Host);
    dom.click(by_test(dom, "tz-box"));
    dom.click(by_test(dom, "tz-row-2"));
  }
  EXPECT_GT(veltra::testing::live_task_count(), before) << "the save outlives the page";
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return timezone_posts().size() == 1 && veltra::testing::live_task_count() <= before; }));
  EXPECT_EQ(posted_offset(timezone_posts()[0]), 120);
}

TEST_F(DeviceTimePage, AFailedPushKeepsThePickAndLawEnforcementModeRefusesIt) {
  stand_in().add_fault({{"path", "/v1/me/timezone"}, {"status", 500}, {"count", 1}});
  TestDom dom(Host);
  dom.click(by_test(dom, "tz-box"));
  dom.click(by_test(dom, "tz-row-9"));
  ASSERT_TRUE(veltra::testing::run_until([] { return timezone_posts().size() == 1; }));
  veltra::testing::run_until_idle();
  EXPECT_EQ(device_time::DEVICE_TZ_OFFSET_MINUTES.peek(), 540);

  le_mode::LE_SESSION_ACTIVE.set(true);
  dom.click(by_test(dom, "tz-box"));
  dom.click(by_test(dom, "tz-row-3"));
  EXPECT_EQ(device_time::DEVICE_TZ_OFFSET_MINUTES.peek(), 540);
  EXPECT_EQ(stored_offset(), 540);
  bool toast = false;
  for (const auto& script : dom.document().scripts())
    toast = toast || script->source().find("You can't do this in law enforcement mode") != std::string::npos;
  EXPECT_TRUE(toast);
}

}  // namespace
}  // namespace tavik::settings_device_time
