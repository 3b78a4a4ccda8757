/*
 * Mounts the birthday, language, voice and permissions pages together in one test DOM and drives
 * them by clicks or by setting signals directly. Host publishes its signal handles through
 * `hosted`, so a test can compare the state with what is drawn. The fixture starts from a fresh
 * account and ends Law Enforcement mode afterwards, because that mode and the stored birthday are
 * global and would otherwise reach the next test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/models/clock.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/settings/sub_pages/birthday_page.h"
#include "src/ui/settings/sub_pages/language_voice_pages.h"
#include "src/ui/settings/sub_pages/permissions_page.h"
#include "src/ui/settings/sub_pages/sub_page_states.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/push_enabled.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::settings_sub_pages {
namespace {

using veltra::ElementId;
using veltra::testing::TestDom;

constexpr std::int64_t kDayMs = 86'400'000;

// The settings screen's part: it owns the state; every page shows at once.
std::optional<SubPageStates> hosted;
// Stands in for the settings screen. Each render overwrites `hosted`, so after a second mount it
// refers to the signals of the new one.
veltra::Element Host() {
  using namespace veltra::html;
  const SubPageStates states = use_sub_page_states();
  hosted = states;
  return div({}, birthday_page(states.birthday), language_page(states.selected_language),
             voice_page(states.voice), permissions_page());
}

// The TestDom is a local of each test body, so it is already destroyed when TearDown runs.
class SubPages : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    hosted.reset();
  }
  // Mode and inspection data are cleared here and not at the end of a test, so they are also
  // cleared when an ASSERT ends the test early.
  void TearDown() override {
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_inspect_data::clear_le_inspect_data();
    hosted.reset();
    app_client_store::testing::start_fresh_account();
  }

  static ElementId by_test(const TestDom& dom, std::string_view name) {
    const auto found = dom.find_by_attribute("data-app-test", name);
    EXPECT_TRUE(found) << name;
    return *found;
  }
  // Counts refusals through the scripts run by the document: each script holding the refusal text
  // adds 1, any other adds 0.
  static std::size_t toasts(TestDom& dom) {
    std::size_t n = 0;
    for (const auto& script : dom.document().scripts())
      n += script->source().find("You can't do this in law enforcement mode") != std::string::npos;
    return n;
  }
  // Returns the whole HTML of the row, so tests can notice a changed switch without knowing its
  // markup or styles.
  static std::string switch_state(TestDom& dom, std::string_view row) { return dom.html(by_test(dom, row)); }
};

// The second set happens while the page is mounted, so the fields must follow later changes too,
// not just the value at mount. Leading zeros are dropped: "03" becomes "3".
TEST_F(SubPages, BirthdayFieldsFollowTheStoredBirthday) {
  birthday::PROFILE_BIRTHDAY.set("2001-03-05");
  TestDom dom(Host);
  EXPECT_EQ(hosted->birthday.birthday_day_text.peek(), "5");
  EXPECT_EQ(hosted->birthday.birthday_month_text.peek(), "3");
  EXPECT_EQ(hosted->birthday.birthday_year_text.peek(), "2001");
  birthday::PROFILE_BIRTHDAY.set("1999-12-31");
  dom.settle();
  EXPECT_EQ(hosted->birthday.birthday_day_text.peek(), "31");
  EXPECT_EQ(hosted->birthday.birthday_year_text.peek(), "1999");
}

TEST_F(SubPages, BirthdaySavesOnlyWhenEveryFieldParsesAndShowsARefusal) {
  birthday::PROFILE_BIRTHDAY.set("2001-03-05");
  TestDom dom(Host);
  // With the year blank, picking day 7 changes the field but cannot form a full date, so the
  // stored birthday stays.
  hosted->birthday.birthday_year_text.set("");
  dom.click(*dom.find_by_id("app-bday-pill-day"));
  dom.click(*dom.find_by_id("birthday-day-item-7"));
  EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "2001-03-05") << "a cleared year saves nothing";
  EXPECT_EQ(hosted->birthday.birthday_day_text.peek(), "7");

  // A leading space, a sign and trailing letters each make the year unparseable; a lenient number
  // parser would accept some of these.
  for (const char* year : {" 2001", "-1", "2001x"}) {
    hosted->birthday.birthday_year_text.set(year);
    on_birthday_save(hosted->birthday);
    EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "2001-03-05") << year;
  }

  // 13 parses as a number but is out of range, so this gives an error text where the unparseable
  // years above were only checked for saving nothing.
  hosted->birthday.birthday_year_text.set("2001");
  hosted->birthday.birthday_month_text.set("13");
  on_birthday_save(hosted->birthday);
  dom.settle();
  EXPECT_EQ(dom.text(by_test(dom, "birthday-error")), "Month must be between 1 and 12.");

  // Day 7 is still in its field from the earlier pick, hence 2001-03-07. A successful save also
  // removes the error.
  hosted->birthday.birthday_month_text.set("3");
  on_birthday_save(hosted->birthday);
  dom.settle();
  EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "2001-03-07");
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "birthday-error"));
}

TEST_F(SubPages, LawEnforcementBirthdayTexts) {
  const struct {
    const char* text;
    const char* title;
  } titles[] = {
      {"2001-03-05", "Mar 05 2001"}, {"2001-3-5", "Not set"},
      {"2001-13-05", "? 05 2001"},   {"", "Not set"},
      {"2001/03/05", "Not set"},     {"20-1-03-05", "Not set"},
      {"2001-00-05", "? 05 2001"},   {"2001-xx-05", "? 05 2001"},
  };
  // A wrong shape gives "Not set", while a bad month in the right shape gives only "?" and keeps
  // day and year. "20-1-03-05" has ten characters and dashes in both expected places, yet is
  // refused for the dash inside its year.
  for (const auto& c : titles) EXPECT_EQ(le_birthday_title(c.text), c.title) << c.text;
  // Without confirmation the time is ignored; with confirmation but a time of 0 no age is added.
  EXPECT_EQ(le_birthday_line(false, 1'000'000), "Not confirmed");
  EXPECT_EQ(le_birthday_line(true, 0), "Confirmed");
  // Two days and five seconds ago counts as 2 days, as the part of a day left over is dropped.
  EXPECT_EQ(le_birthday_line(true, models::now_unix_ms() - 2 * kDayMs - 5000), "Confirmed \u2014 2 days ago");

  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(Host);
  EXPECT_EQ(dom.text(by_test(dom, "le-birthday-title")), "Not set") << "before the inspection has loaded";
  wire::UserStateSnapshot snapshot;
  snapshot.set_profile_birthday_full("2001-03-05");
  snapshot.set_profile_birthday_confirmed(true);
  // The write passes the current generation and must be accepted, or the checks below would still
  // see the empty state.
  ASSERT_TRUE(le_inspect_data::write_le_inspect(le_inspect_data::le_inspect_generation(),
                                                le_inspect_data::LE_INSPECT_STATE, snapshot));
  dom.settle();
  EXPECT_EQ(dom.text(by_test(dom, "le-birthday-title")), "Mar 05 2001");
  // The snapshot sets no confirmation time, so the line has no age.
  EXPECT_EQ(dom.text(by_test(dom, "le-birthday-line")), "Confirmed");
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "birthday-card"));
}

// The inner block destroys the first mount with its switches off, so the second mount shows that
// nothing was kept.
TEST_F(SubPages, VoiceLinesFlipOnTheirClickAndStartOnWithEachMount) {
  {
    TestDom dom(Host);
    const std::string row = "switch-row-Voice Activity Detection";
    const std::string on = switch_state(dom, row);
    dom.click(by_test(dom, row));
    EXPECT_FALSE(hosted->voice.voice_activity_detection.peek());
    EXPECT_NE(switch_state(dom, row), on);
    dom.click(by_test(dom, row));
    EXPECT_TRUE(hosted->voice.voice_activity_detection.peek());
    EXPECT_EQ(switch_state(dom, row), on);
    for (const char* other :
         {"switch-row-Noise Suppression", "switch-row-Echo Cancellation", "switch-row-Auto Gain Control"})
      dom.click(by_test(dom, other));
    EXPECT_FALSE(hosted->voice.auto_gain_control.peek());
  }
  TestDom again(Host);
  for (const auto& value : {hosted->voice.voice_activity_detection, hosted->voice.noise_suppression,
                            hosted->voice.echo_cancellation, hosted->voice.auto_gain_control})
    EXPECT_TRUE(value.peek());

  // The mode is switched on without settling first, so the refusal has to come from the click
  // handler and not from a redrawn page.
  le_mode::LE_SESSION_ACTIVE.set(true);
  again.click(by_test(again, "switch-row-Noise Suppression"));
  EXPECT_TRUE(hosted->voice.noise_suppression.peek());
  EXPECT_EQ(toasts(again), 1u);
}

TEST_F(SubPages, TheLanguageTickMovesWithEachTap) {
  TestDom dom(Host);
  // Names the line that holds the tick by reading the test attribute of the tick's parent, or
  // gives "none" when no tick is drawn.
  const auto ticked = [&] {
    const auto tick = dom.find_by_attribute("data-app-test", "lang-tick");
    if (!tick) return std::string("none");
    const std::string* line = dom.node(*tick).parent()->attribute("data-app-test");
    return line ? *line : std::string();
  };
  EXPECT_EQ(ticked(), "lang-0");
  dom.click(by_test(dom, "lang-6"));
  EXPECT_EQ(ticked(), "lang-6");
  // Exactly one tick, so the old line must have lost its own.
  EXPECT_EQ(dom.find_all_by_attribute("data-app-test", "lang-tick").size(), 1u);
  dom.click(by_test(dom, "lang-2"));
  EXPECT_EQ(ticked(), "lang-2");
  EXPECT_EQ(hosted->selected_language.peek(), 2);
  le_mode::LE_SESSION_ACTIVE.set(true);
  dom.click(by_test(dom, "lang-4"));
  EXPECT_EQ(ticked(), "lang-2");
  EXPECT_EQ(toasts(dom), 1u);
}

TEST_F(SubPages, ThePushLineFlipsTheDeviceSwitchOutsideLawEnforcementMode) {
  // Set explicitly, so that the first click has to turn push off.
  ui_flags::PUSH_ENABLED.set(true);
  TestDom dom(Host);
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "permissions-le-note"));
  EXPECT_EQ(dom.text(by_test(dom, "push-status")),
            "On \u2014 this device gets push when the app is backgrounded or closed here.");
  dom.click(by_test(dom, "push-switch-row"));
  EXPECT_FALSE(ui_flags::PUSH_ENABLED.peek());
  EXPECT_EQ(dom.text(by_test(dom, "push-status")),
            "Off \u2014 this device will not receive any push notifications.");

  le_mode::LE_SESSION_ACTIVE.set(true);
  dom.settle();
  EXPECT_TRUE(dom.find_by_attribute("data-app-test", "permissions-le-note"));
  dom.click(by_test(dom, "push-switch-row"));
  // Still off: an accepted click would have turned it on again.
  EXPECT_FALSE(ui_flags::PUSH_ENABLED.peek());
  EXPECT_EQ(toasts(dom), 1u);
  // TearDown does not set this flag itself, so the test leaves it on.
  ui_flags::PUSH_ENABLED.set(true);
}

}  // namespace
}  // namespace tavik::settings_sub_pages
