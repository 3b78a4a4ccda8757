#include "src/ui/settings/devices/devices_page.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/http_client.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::settings_devices {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

// The same call the page uses to find its own row, so a device seeded with this id is the one
// marked "(this device)".
const std::string kOwn = api::zero_device_id();
// The wall clock of TestDom's virtual clock.
constexpr std::int64_t kNowS = 1767225600;

class DevicesPageTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    stand_in().put_state("devices-signout", {{"ok", true}});
  }
  void TearDown() override {
    // These signals are global and outlive the test, so a mode left on would make the next
    // devices_page render the wrong list.
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    StandInTest::TearDown();
  }

  // Must run before the page is mounted, because the list is fetched once, on mount.
  static void seed(const json& devices) { stand_in().put_state("devices/token-of-seven", devices); }

  // Takes an age and not a time: 120 gives kNowS - 120, which the page shows as "2 mins ago".
  static json device(const std::string& id, const std::string& label, std::int64_t age_s) {
    return {{"device_id", id}, {"platform_label", label}, {"last_seen_unix", kNowS - age_s}};
  }

  // Settles the page until `done` holds (the stand-in answers in real time).
  static bool wait(TestDom& dom, const std::function<bool()>& done) {
    // Settling inside the condition matters: each poll lets the page take in whatever has been
    // answered since the last one.
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }

  // Holds the next answer on `path` for a while, so the page is seen waiting.
  static void hold_next(const std::string& path) {
    // The count of 1 uses the fault up on the first match, so later requests are answered without
    // the delay. The path may end in a wildcard.
    stand_in().add_fault(
        {{"service", "chat_api"}, {"path", path}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  }

  // Matches on the decoded path, so an id with a space or a slash is given here as it reads.
  static int signouts(const std::string& path) {
    return static_cast<int>(stand_in().requests("chat_api", path).size());
  }
};

TEST_F(DevicesPageTest, ListsTheDevicesWithThisOneMarkedAndBlankLabelsNamed) {
  // One row with a label, one with only spaces and one with an empty string; the last two must get
  // the same fallback name.
  seed(json::array({device(kOwn, "macOS", 30), device("d2", "  ", 120), device("d3", "", 7200)}));
  hold_next("/v1/me/devices");
  TestDom dom(MyDevicesList);
  EXPECT_EQ(dom.text(*dom.find_by_id("my-devices-loading")), "Loading\u2026");
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_id("my-devices").has_value(); }));

  const auto own = dom.find_by_attribute("data-device-row", kOwn);
  ASSERT_TRUE(own);
  // The text of nested elements is joined without separators: name, mark, time, then the control's
  // label.
  EXPECT_EQ(dom.text(*own), "macOS(this device)Last seen 30 seconds agoSign out");
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-this-device", "1"), "color"), "#4DCA56");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-device-row", "d2")),
            "Unknown deviceLast seen 2 mins agoSign out");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-device-row", "d3")),
            "Unknown deviceLast seen 2 hours agoSign out");
  EXPECT_EQ(dom.find_all_by_attribute("data-this-device", "1").size(), 1u);
  // The page has rendered more than once by now, yet the list was requested a single time.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/devices").size(), 1u);
}

TEST_F(DevicesPageTest, AFailedLoadShowsNoKnownDevices) {
  // Two ways to fail: an error status, and a success status whose body has a number where the
  // device id should be a string. Both must leave the loading state.
  for (const json& fault :
       {json{{"service", "chat_api"}, {"path", "/v1/me/devices"}, {"status", 500}, {"count", 1}},
        json{{"service", "chat_api"},
             {"path", "/v1/me/devices"},
             {"status", 200},
             {"body", "{\"devices\":[{\"device_id\":7}]}"},
             {"count", 1}}}) {
    SCOPED_TRACE(fault.dump());
    stand_in().add_fault(fault);
    TestDom dom(MyDevicesList);
    ASSERT_TRUE(wait(dom, [&] { return !dom.find_by_id("my-devices-loading"); }));
    EXPECT_EQ(dom.text(*dom.find_by_id("my-devices-empty")), "No known devices yet.");
  }
}

TEST_F(DevicesPageTest, ASignOutRemovesTheRowOnlyWhenTheServiceSaysOk) {
  // The space and the slash in this id check that it is percent-encoded as one path segment;
  // unencoded, the slash would split it in two.
  seed(json::array({device(kOwn, "macOS", 30), device("ipad 7/air", "iPadOS", 60)}));
  TestDom dom(MyDevicesList);
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_id("my-devices").has_value(); }));
  // The stand-in records the decoded path beside the one sent.
  const std::string path = "/v1/me/devices/ipad 7/air/signout";

  // Refused: the row stays and the control reads "Sign out" again.
  stand_in().put_state("devices-signout", {{"ok", false}});
  // Without the delay the answer could arrive before the busy label is checked.
  hold_next("/v1/me/devices/*");
  dom.click(*dom.find_by_attribute("data-device-signout", "ipad 7/air"));
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-device-signout", "ipad 7/air")), "Signing out\u2026");
  // Waits for the label as well as the request, since the request can be recorded while its answer
  // is still held back.
  ASSERT_TRUE(wait(dom, [&] { return signouts(path) == 1 && !dom.find_by_text("Signing out\u2026"); }));
  EXPECT_TRUE(dom.find_by_attribute("data-device-row", "ipad 7/air"));

  // A second click while it is in flight sends nothing more; the confirmed
  // sign-out removes the row without a new fetch.
  stand_in().put_state("devices-signout", {{"ok", true}});
  hold_next("/v1/me/devices/*");
  const auto control = *dom.find_by_attribute("data-device-signout", "ipad 7/air");
  // Both clicks go to the element found before the first one, so the second lands on the control
  // while it is busy.
  dom.click(control);
  dom.click(control);
  ASSERT_TRUE(wait(dom, [&] { return !dom.find_by_attribute("data-device-row", "ipad 7/air"); }));
  // One request from the refused attempt and one from the confirmed attempt; the double click
  // added none.
  EXPECT_EQ(signouts(path), 2);
  EXPECT_EQ(stand_in().requests("chat_api", path)[0].at("raw_path"), "/v1/me/devices/ipad%207%2Fair/signout");
  EXPECT_TRUE(dom.find_by_attribute("data-device-row", kOwn));
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/me/devices").size(), 1u);

  // This device can be signed out too.
  dom.click(*dom.find_by_attribute("data-device-signout", kOwn));
  // Both rows are gone now, so the page falls back to its empty note without asking the service
  // again.
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_id("my-devices-empty").has_value(); }));
}

// A sign-out started just before the page is left still reaches the service.
TEST_F(DevicesPageTest, ASignOutRunsToItsEndWhenThePageIsLeft) {
  // The inner block below destroys the page right after the click, so the sign-out has to finish
  // with no component left.
  seed(json::array({device(kOwn, "macOS", 30), device("old-phone", "Android", 60)}));
  {
    TestDom dom(MyDevicesList);
    ASSERT_TRUE(wait(dom, [&] { return dom.find_by_id("my-devices").has_value(); }));
    dom.click(*dom.find_by_attribute("data-device-signout", "old-phone"));
  }
  // Polls without a DOM to settle: the request must come from the detached task alone.
  ASSERT_TRUE(veltra::testing::run_until([] { return signouts("/v1/me/devices/old-phone/signout") == 1; }));
}

TEST_F(DevicesPageTest, LawEnforcementListsTheInspectedDevicesReadOnly) {
  le_mode::LE_SESSION_ACTIVE.set(true);
  // Starts from empty inspect data, so the first check sees the empty note whatever an earlier
  // test wrote.
  le_inspect_data::clear_le_inspect_data();
  TestDom dom(devices_page);
  EXPECT_EQ(dom.text(*dom.find_by_id("le-devices")),
            "Viewing this account's known devices as law enforcement \u2014 read-only."
            "No known devices for this account.");

  // The write carries the current generation and must be accepted, or the checks below would still
  // see an empty list. The first entry reuses this device's own id on purpose, to show that it is
  // not marked here.
  ASSERT_TRUE(le_inspect_data::write_le_inspect(le_inspect_data::le_inspect_generation(),
                                                le_inspect_data::LE_INSPECT_DEVICES,
                                                {{kOwn, "Android", kNowS - 5}, {"x", " ", kNowS - 5}}));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-device-row", kOwn)), "AndroidLast seen 5 seconds ago");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-device-row", "x")),
            "Unknown deviceLast seen 5 seconds ago");
  EXPECT_FALSE(dom.find_by_attribute("data-this-device", "1"));
  EXPECT_FALSE(dom.find_by_text("Sign out"));
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/me/devices").empty());
}

}  // namespace
}  // namespace tavik::settings_devices
