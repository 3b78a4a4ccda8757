#include "src/ui/settings/location/location_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "config/testing/fake_config.h"
#include "src/models/session_epoch.h"
#include "src/ui/contacts/lobby_location/lobby_location.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/settings/location/location_detect.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_location {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using ::testing::Not;
using veltra::testing::TestDom;

// The wall clock of TestDom's virtual clock.
constexpr std::int64_t kNowMs = 1767225600000;

TEST(LocationDetect, AnswersMakeARecordOnlyWithNumbersInRange) {
  const struct {
    const char* name;
    std::optional<json> answer;  // none: a channel error
    bool stored;
    const char* label;
    const char* method;
    const char* place;
  } cases[] = {
      {"ip", json(R"({"via":"ip","lat":1.5,"lng":103.25,"label":"","place":"Singapore"})"), true,
       "1.50000, 103.25000", "ip", "Singapore"},
      {"own label, no via, no place", json(R"({"lat":-90,"lng":180,"label":"Home"})"), true, "Home", "", ""},
      {"ok false", json(R"({"ok":false})"), false, "", "", ""},
      {"lat as text", json(R"({"via":"ip","lat":"1.5","lng":2})"), false, "", "", ""},
      {"lat null", json(R"({"via":"gps","lat":null,"lng":2})"), false, "", "", ""},
      {"latitude past 90", json(R"({"via":"ip","lat":90.5,"lng":2})"), false, "", "", ""},
      {"longitude past -180", json(R"({"via":"ip","lat":1,"lng":-180.01})"), false, "", "", ""},
      {"huge", json(R"({"via":"ip","lat":1e400,"lng":2})"), false, "", "", ""},
      {"member twice", json(R"({"via":"ip","lat":1,"lat":2,"lng":2})"), false, "", "", ""},
      {"not JSON", json("{lat"), false, "", "", ""},
      {"an object, not a text", json{{"lat", 1}, {"lng", 2}}, false, "", "", ""},
      {"channel error", std::nullopt, false, "", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto record = detection_record(c.answer, 1234);
    ASSERT_EQ(record.has_value(), c.stored);
    if (!record) continue;
    EXPECT_EQ(record->label(), c.label);
    EXPECT_EQ(record->method(), c.method);
    EXPECT_EQ(record->place(), c.place);
    EXPECT_EQ(record->set_at_ms(), 1234);
  }
}

TEST(LocationDetect, TextsMapAndBackToPin) {
  EXPECT_EQ(lobby_embed_url(config::testing::fake_app_config().maps, 1.5, 103.25),
            "https://www.search.test/maps/embed/v1/place?key=FakeMapsKey0123456789abcdefghijklmnopqr"
            "&q=1.500000,103.250000&zoom=14");
  EXPECT_EQ(coordinates_line(1.5, -103.25), "Lat 1.50000, Lng -103.25000");
  EXPECT_EQ(method_line("gps", "1m ago"), "Located via GPS \u00b7 Set 1m ago");
  EXPECT_EQ(method_line("ip", "1m ago"), "Located via IP address \u00b7 Set 1m ago");
  EXPECT_EQ(method_line("", "1m ago"), "Set 1m ago");
  EXPECT_EQ(back_to_pin_script("https://h/a?q='x'\"</script>"),
            "var f=document.getElementById('app-lobby-embed'); if(f){ "
            "f.src=\"https://h/a?q='x'\\\"\\u003c/script>\"; }");

  const struct {
    std::int64_t age_ms;
    const char* text;
  } ages[] = {{-5000, "0s ago"},       {0, "0s ago"},          {59'999, "59s ago"},
              {60'000, "1m ago"},      {3'599'999, "59m ago"}, {3'600'000, "1h ago"},
              {86'399'999, "23h ago"}, {90'000'000, "1d ago"}, {3 * 86'400'000LL, "3d ago"}};
  for (const auto& a : ages) EXPECT_EQ(location_age_text(kNowMs - a.age_ms, kNowMs), a.text) << a.age_ms;
  EXPECT_EQ(location_age_text(INT64_MIN, INT64_MAX), "106751991167d ago");
}

class LocationPageTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    app_client_store::testing::start_fresh_account();
  }
  static std::string text(const TestDom& dom, const char* id) { return dom.text(*dom.find_by_id(id)); }
};

TEST_F(LocationPageTest, DetectionStoresTheAnswerAndDrawsTheMap) {
  TestDom dom(LocationPage);
  EXPECT_EQ(text(dom, "location-method"), "Not set");
  EXPECT_EQ(text(dom, "location-label"), "\u2014");
  EXPECT_EQ(text(dom, "location-coordinates"), "Set \u2014");
  EXPECT_FALSE(dom.find_by_id("app-lobby-embed"));

  dom.click(*dom.find_by_id("location-detect"));
  EXPECT_EQ(text(dom, "location-status"), "Detecting via GPS\u2026");
  auto script = dom.document().last();
  ASSERT_TRUE(script);
  EXPECT_THAT(script->source(), HasSubstr("const reverseGeocodeUrl = \""));
  EXPECT_THAT(script->source(), HasSubstr("enableHighAccuracy: false"));

  // The modal closes on "Got it"; the detection goes on and its outcome shows.
  dom.click(*dom.find_by_id("location-status-ok"));
  EXPECT_FALSE(dom.find_by_id("location-status-modal"));
  script->page_send(R"({"via":"ip","lat":1.5,"lng":103.25,"label":"","place":"Singapore"})");
  dom.settle();
  EXPECT_FALSE(dom.find_by_id("location-status-modal"));
  const auto stored = lobby_location::load_lobby_location();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->set_at_ms(), kNowMs);
  EXPECT_EQ(text(dom, "location-method"), "Located via IP address \u00b7 Set 0s ago");
  EXPECT_EQ(text(dom, "location-label"), "1.50000, 103.25000");
  EXPECT_EQ(text(dom, "location-place"), "Singapore");
  EXPECT_EQ(text(dom, "location-coordinates"), "Lat 1.50000, Lng 103.25000");
  const auto frame = *dom.find_by_id("app-lobby-embed");
  EXPECT_EQ(dom.attribute(frame, "src"), lobby_embed_url(config::app_config().maps, 1.5, 103.25));
  EXPECT_EQ(dom.attribute(frame, "title"), "Your lobby location");

  dom.click(*dom.find_by_id("location-back-to-pin"));
  EXPECT_EQ(dom.document().last()->source(),
            back_to_pin_script(lobby_embed_url(config::app_config().maps, 1.5, 103.25)));

  // A failed detection says so in the modal and keeps the stored location.
  dom.advance(61'000);
  dom.click(*dom.find_by_id("location-detect"));
  dom.document().last()->page_send(R"({"ok":false})");
  dom.settle();
  EXPECT_EQ(text(dom, "location-status"), "Detection failed \u2014 GPS denied and IP fallback failed.");
  EXPECT_EQ(text(dom, "location-method"), "Located via IP address \u00b7 Set 1m ago");
  // A click inside the panel keeps the modal; the backdrop closes it.
  dom.click(*dom.find_by_id("location-status"));
  EXPECT_TRUE(dom.find_by_id("location-status-modal"));
  dom.click(*dom.find_by_id("location-status-modal"));
  EXPECT_FALSE(dom.find_by_id("location-status-modal"));

  // The page let the channel go: a failure too.
  dom.click(*dom.find_by_id("location-detect"));
  dom.document().last()->page_drop();
  dom.settle();
  EXPECT_EQ(text(dom, "location-status"), "Detection failed \u2014 GPS denied and IP fallback failed.");
}

// The settings screen while the Location page shows; the test leaves it.
std::optional<veltra::Signal<bool>> page_shown;
veltra::Element PageHost() {
  const veltra::Signal<bool> shown = veltra::use_signal(true);
  page_shown = shown;
  return shown.read() ? veltra::component(LocationPage) : veltra::html::div();
}

// A detection goes on after the page is left, and what it finds is stored.
TEST_F(LocationPageTest, ADetectionRunsToItsEndWhenThePageIsLeft) {
  TestDom dom(PageHost);
  dom.click(*dom.find_by_id("location-detect"));
  auto script = dom.document().last();
  ASSERT_TRUE(script);
  page_shown->set(false);
  dom.settle();
  ASSERT_FALSE(dom.find_by_id("location-detect"));
  script->page_send(R"({"via":"ip","lat":1.5,"lng":103.25,"label":"","place":"Singapore"})");
  dom.settle();
  const auto stored = lobby_location::load_lobby_location();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->place(), "Singapore");
  page_shown.reset();
}

// A sign-out while the detection runs: its answer is the ended session's,
// and the next account keeps no location of it.
TEST_F(LocationPageTest, ADetectionThatOutlivesItsSessionStoresNothingIntoTheNext) {
  local_store::testing::sign_in_as("tavikaccountid7", "t");
  TestDom dom(PageHost);
  dom.click(*dom.find_by_id("location-detect"));
  auto script = dom.document().last();
  ASSERT_TRUE(script);
  page_shown->set(false);
  models::count_session_end();
  models::bump_session_epoch();
  local_store::testing::sign_in_as("tavikaccountid9", "u");
  dom.settle();
  script->page_send(R"({"via":"ip","lat":1.5,"lng":103.25,"label":"","place":"Singapore"})");
  dom.settle();
  EXPECT_FALSE(lobby_location::load_lobby_location());
  page_shown.reset();
}

TEST_F(LocationPageTest, LawEnforcementShowsTheInspectedLocationAndDetectsNothing) {
  store::LobbyLocation own;
  own.set_method("gps");
  own.set_label("own");
  own.set_lat(5);
  own.set_lng(6);
  lobby_location::save_lobby_location(own);
  le_mode::LE_SESSION_ACTIVE.set(true);
  le_inspect_data::clear_le_inspect_data();
  TestDom dom(LocationPage);
  EXPECT_EQ(
      dom.html(*dom.find_by_id("location-le-empty")),
      "<div id=\"location-le-empty\" class=\"chat-empty\"><p class=\"account-action-note\">No data loaded "
      "yet.</p></div>");

  const auto generation = le_inspect_data::le_inspect_generation();
  wire::UserStateSnapshot snapshot;
  snapshot.set_lobby_label("ignored");
  ASSERT_TRUE(le_inspect_data::write_le_inspect(generation, le_inspect_data::LE_INSPECT_STATE, snapshot));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("location-le-empty")), "Not set.");

  snapshot.set_lobby_lat(1.5);
  snapshot.set_lobby_lng(0);
  snapshot.set_lobby_method("ip");
  snapshot.set_lobby_set_at_ms(kNowMs - 25 * 3'600'000LL);
  ASSERT_TRUE(le_inspect_data::write_le_inspect(generation, le_inspect_data::LE_INSPECT_STATE, snapshot));
  dom.settle();
  EXPECT_EQ(text(dom, "location-method"), "Located via IP address \u00b7 Set 1d ago");
  EXPECT_EQ(text(dom, "location-label"), "ignored");
  EXPECT_EQ(text(dom, "location-coordinates"), "Lat 1.50000, Lng 0.00000");
  EXPECT_TRUE(dom.find_by_id("app-lobby-embed"));

  const std::size_t scripts = dom.document().scripts().size();
  dom.click(*dom.find_by_id("location-detect"));
  ASSERT_EQ(dom.document().scripts().size(), scripts + 1);
  EXPECT_THAT(dom.document().last()->source(), HasSubstr("You can't do this in law enforcement mode"));
  EXPECT_THAT(dom.document().last()->source(), Not(HasSubstr("reverseGeocodeUrl")));
  EXPECT_FALSE(dom.find_by_id("location-status-modal"));
  EXPECT_EQ(lobby_location::load_lobby_location()->label(), "own");
}

}  // namespace
}  // namespace tavik::settings_location
