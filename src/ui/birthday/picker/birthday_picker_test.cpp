/*
 * Tests the picker in two ways: its list functions are called directly, and its clicks go through
 * a TestDom that mounts HostScreen. HostScreen creates the four signals and copies their handles
 * out through `g_fields`, which points at the fixture's `fields_`. A test can therefore read or
 * set the very state the mounted picker draws from. The pointer has to be set before `dom_` is
 * filled, since the first render is what hands the signals over.
 */
#include "src/ui/birthday/picker/birthday_picker.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/birthday/sync/birthday_sync.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::birthday {
namespace {

using veltra::testing::TestDom;

TEST(BirthdayPickerLists, DaysFollowTheChosenMonthAndYear) {
  // 2028 is a leap year, but it lies past the current year 2026 passed below, so its February
  // counts as a common year's 28 days. " 2024 " is trimmed before it is parsed and gives 29.
  struct Case {
    const char* month;
    const char* year;
    std::size_t days;
  } cases[] = {
      {"", "", 31},      {"13", "2000", 31},  {"x", "2000", 31}, {"2", "2000", 29},
      {"2", "", 28},     {"2", "2001", 28},   {"2", "1896", 28},  // before 1900: a common year
      {"2", "2028", 28}, {"2", " 2024 ", 29}, {"4", "2000", 30}, {"12", "", 31},
  };
  for (const Case& c : cases) {
    const auto days = birthday_day_entries(c.month, c.year, 2026);
    // Stops the test on a wrong size, because front() and back() on an empty list would be
    // undefined.
    ASSERT_EQ(days.size(), c.days) << c.month << "/" << c.year;
    EXPECT_EQ(days.front(), 1u);
    EXPECT_EQ(days.back(), c.days);
  }
  const auto years = birthday_year_entries(2026);
  // Both ends are in the list: 2026 - 1900 + 1 = 127.
  ASSERT_EQ(years.size(), 127u);
  EXPECT_EQ(years.front(), 2026);
  EXPECT_EQ(years.back(), 1900);
  EXPECT_EQ(month_abbreviation(1), "Jan");
  EXPECT_EQ(month_abbreviation(12), "Dec");
  EXPECT_EQ(month_abbreviation(13), "");
}

struct Fields {
  veltra::Signal<std::string> day, month, year;
  veltra::Signal<BirthdayList> open;
};
// Null outside a test. HostScreen takes no arguments, so this pointer is how its signals reach the
// fixture.
Fields* g_fields = nullptr;
int g_posted = 0;

// Stands in for a real screen: it provides the BirthdayPosted context the picker expects and
// leaves `on_change` empty, so the picker does the saving itself.
veltra::Element HostScreen() {
  veltra::provide_context(BirthdayPosted{[] { ++g_posted; }});
  Fields fields{veltra::use_signal(std::string()), veltra::use_signal(std::string()),
                veltra::use_signal(std::string()), veltra::use_signal(BirthdayList::None)};
  if (g_fields) *g_fields = fields;
  return veltra::component(
      BirthdayPicker,
      {.day = fields.day, .month = fields.month, .year = fields.year, .open = fields.open, .on_change = {}});
}

class BirthdayPickerScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    g_fields = &fields_;
  }
  void TearDown() override {
    // The screen goes first, while `g_fields` still points at live fields; the account is reset
    // once nothing is mounted on it.
    dom_.reset();
    g_fields = nullptr;
    app_client_store::testing::start_fresh_account();
  }

  // The id must be on the page: the lookup is dereferenced unchecked, whereas click() reports a
  // missing id as a failure.
  std::string text(const std::string& id) { return dom_->text(*dom_->find_by_id(id)); }
  bool has(const std::string& id) { return dom_->find_by_id(id).has_value(); }
  void click(const std::string& id) {
    auto found = dom_->find_by_id(id);
    // An ASSERT leaves only this helper. The test that called click() carries on after the failure
    // is recorded.
    ASSERT_TRUE(found) << id;
    dom_->click(*found);
  }
  // A closed panel and an open one without entries both give 0, so use has() to tell them apart.
  std::size_t entries(const std::string& panel) {
    auto found = dom_->find_by_id(panel);
    return found ? veltra::testing::element_children(dom_->node(*found)).size() : 0;
  }

  Fields fields_;
  std::optional<TestDom> dom_;
};

TEST_F(BirthdayPickerScreen, SegmentsOpenTheirListsAndEntriesFillTheFields) {
  dom_.emplace(HostScreen);  // the virtual clock's 2026-01-01
  EXPECT_EQ(text("app-bday-pill-day"), "DD");
  EXPECT_EQ(text("app-bday-pill-month"), "MMM");
  EXPECT_EQ(text("app-bday-pill-year"), "YYYY");
  EXPECT_EQ(dom_->style(*dom_->find_by_id("app-bday-pill-year"), "min-width"), "72px");

  click("app-bday-pill-day");
  EXPECT_EQ(entries("app-bday-panel-day"), 31u) << "no month yet";
  EXPECT_EQ(dom_->style(*dom_->find_by_id("app-bday-panel-day"), "z-index"), "2147483600");
  click("app-bday-pill-day");
  EXPECT_FALSE(has("app-bday-panel-day")) << "a second click closes the list";

  click("app-bday-pill-month");
  EXPECT_EQ(entries("app-bday-panel-month"), 12u);
  // Clicked while the month list is still open: `open` holds a single value, so setting it to the
  // year replaces the month without a closing click.
  click("app-bday-pill-year");
  EXPECT_FALSE(has("app-bday-panel-month")) << "another segment's list closes";
  EXPECT_EQ(entries("app-bday-panel-year"), 127u);
  const auto& year_panel = dom_->node(*dom_->find_by_id("app-bday-panel-year"));
  ASSERT_NE(veltra::testing::element_children(year_panel).front()->attribute("id"), nullptr);
  EXPECT_EQ(*veltra::testing::element_children(year_panel).front()->attribute("id"),
            "birthday-year-item-2026");
  EXPECT_EQ(*veltra::testing::element_children(year_panel).back()->attribute("id"),
            "birthday-year-item-1900");
  click("birthday-year-item-2000");
  EXPECT_EQ(fields_.year.peek(), "2000");
  EXPECT_FALSE(has("app-bday-panel-year"));
  EXPECT_EQ(text("app-bday-pill-year"), "2000");

  // The year is already 2000 here, so choosing February shortens the day list to 29 at once; 2000
  // is a leap year as it divides by 400.
  click("app-bday-pill-month");
  click("birthday-month-item-2");
  EXPECT_EQ(text("app-bday-pill-month"), "Feb");
  click("app-bday-pill-day");
  EXPECT_EQ(entries("app-bday-panel-day"), 29u) << "February of 2000";
  EXPECT_EQ(PROFILE_BIRTHDAY.peek(), "") << "nothing is saved before all three fields parse";
  // This click fills the last empty field, so it is the one that saves.
  click("birthday-day-item-29");
  EXPECT_EQ(PROFILE_BIRTHDAY.peek(), "2000-02-29");
  EXPECT_TRUE(birthday_confirmed());
  EXPECT_EQ(text("app-bday-pill-day"), "29");

  // Choosing an entry closed the list, so it is opened again to compare the chosen day with its
  // neighbour.
  click("app-bday-pill-day");
  EXPECT_EQ(dom_->style(*dom_->find_by_id("birthday-day-item-29"), "background"), "var(--tc-accent-fill)");
  EXPECT_EQ(dom_->style(*dom_->find_by_id("birthday-day-item-28"), "background"), "transparent");
}

TEST_F(BirthdayPickerScreen, EachOpenedListIsPlacedByAScriptWithQuotedIds) {
  dom_.emplace(HostScreen);
  EXPECT_TRUE(dom_->document().scripts().empty()) << "nothing to place while closed";
  click("app-bday-pill-month");
  ASSERT_EQ(dom_->document().scripts().size(), 1u);
  const std::string month = dom_->document().scripts()[0]->source();
  EXPECT_TRUE(month.starts_with(
      "const pillId = \"app-bday-pill-month\", panelId = \"app-bday-panel-month\", itemId = \"\";\n"))
      << month;
  EXPECT_NE(month.find("requestAnimationFrame("), std::string::npos);

  // Set directly, without a click, so that the year list has an entry to centre; the month script
  // above carried an empty itemId.
  fields_.year.set("1987");
  click("app-bday-pill-year");
  ASSERT_EQ(dom_->document().scripts().size(), 2u);
  EXPECT_NE(dom_->document().scripts()[1]->source().find("itemId = \"birthday-year-item-1987\""),
            std::string::npos);
  click("app-bday-pill-year");
  // Scripts that have run stay in the document's list, so an unchanged count of 2 means that
  // closing added none.
  EXPECT_EQ(dom_->document().scripts().size(), 2u) << "closing places nothing";

  // A quote inside an id has to be escaped, or it would end the script's string literal early.
  EXPECT_TRUE(birthday_panel_script("a\"b", "c", "").starts_with("const pillId = \"a\\\"b\""));
}

}  // namespace
}  // namespace tavik::birthday
