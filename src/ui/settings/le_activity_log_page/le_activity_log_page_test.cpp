#include "src/ui/settings/le_activity_log_page/le_activity_log_page.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::settings_le_activity_log {
namespace {

using nlohmann::json;
using veltra::testing::TestDom;

LeActivityLogEntry entry(std::string action, std::optional<std::string> account,
                         std::optional<std::string> group, std::optional<std::string> query) {
  LeActivityLogEntry e;
  e.set_action(std::move(action));
  if (account) e.set_target_tavikaccountid(*account);
  if (group) e.set_target_group_id(*group);
  if (query) e.set_query(*query);
  return e;
}

TEST(LeActivityTexts, TitleByActionAndWhatIsGiven) {
  struct Case {
    LeActivityLogEntry entry;
    std::string title;
  };
  const Case cases[] = {
      {entry("search", {}, {}, "sam b"), "Searched \u201csam b\u201d"},
      {entry("search", {}, {}, ""), "Searched"},
      {entry("search", {}, {}, {}), "Searched"},
      {entry("inspect_start", "tavikaccountid9", "g1", {}), "Started inspecting tavikaccountid9"},
      {entry("inspect_start", "", "g1", {}), "Started inspecting group g1"},
      {entry("inspect_start", {}, "", {}), "Started inspecting"},
      {entry("inspect_end", "tavikaccountid9", {}, {}), "Stopped inspecting tavikaccountid9"},
      {entry("inspect_end", {}, "g2", {}), "Stopped inspecting group g2"},
      {entry("inspect_end", {}, {}, "x"), "Stopped inspecting"},
      {entry("export", "a", {}, "q"), "export"},
      {entry("", {}, {}, {}), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(le_activity_title(c.entry), c.title) << c.entry.ShortDebugString();
}

TEST(LeActivityTexts, DetailIsTheUtcMinuteThenTheCase) {
  EXPECT_EQ(le_activity_time(1767225600000 + 61'999), "2026-01-01 00:01 UTC");
  EXPECT_EQ(le_activity_time(0), "1970-01-01 00:00 UTC");
  EXPECT_EQ(le_activity_time(-1), "1969-12-31 23:59 UTC");
  EXPECT_EQ(le_activity_time(std::numeric_limits<std::int64_t>::max()), "");
  EXPECT_EQ(le_activity_time(std::numeric_limits<std::int64_t>::min()), "");

  LeActivityLogEntry e;
  EXPECT_EQ(le_activity_case(e), "");
  e.set_case_ref("CR-7");
  EXPECT_EQ(le_activity_case(e), " \u00b7 Case: CR-7");
}

class LeActivityLogPageTest : public api::StandInTest {
 protected:
  static void seed(int newest) {
    json entries = json::array();
    for (int id = newest; id >= 1; --id) {
      entries.push_back({{"id", id},
                         {"action", "search"},
                         {"query", "q" + std::to_string(id)},
                         {"case_ref", id % 2 ? "C" + std::to_string(id) : ""},
                         {"at_ms", 1767225600000 + id * 60'000}});
    }
    stand_in().put_state("le/activity-log", {{"entries", entries}});
  }

  static bool wait(TestDom& dom, const std::function<bool()>& done) {
    return veltra::testing::run_until([&] {
      dom.settle();
      return done();
    });
  }

  static std::size_t sent() { return stand_in().requests("chat_api", "/v1/le/activity-log").size(); }

  static void hold_next() {
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", "/v1/le/activity-log"},
                          {"action", "delay"},
                          {"delay_ms", 400},
                          {"count", 1}});
  }
};

TEST_F(LeActivityLogPageTest, ShowsNewestFirstAndLoadMoreAppendsTheOlderPageOnce) {
  seed(130);
  hold_next();
  TestDom dom(LeActivityLogPage);
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "le-activity-log-page")), "Loading\u2026");
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_attribute("data-le-activity-row", "0").has_value(); }));
  EXPECT_EQ(dom.find_all_by_attribute("data-le-activity-title", "1").size(), 100u);
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-le-activity-row", "1")),
            "Searched \u201cq129\u201d2026-01-01 02:09 UTC \u00b7 Case: C129");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-le-activity-row", "0")),
            "Searched \u201cq130\u201d2026-01-01 02:10 UTC");
  // Every row but the last has its separator.
  EXPECT_EQ(dom.style(*dom.find_by_attribute("data-le-activity-row", "0"), "border-bottom"),
            "0.5px solid var(--tc-separator)");
  EXPECT_FALSE(dom.style(*dom.find_by_attribute("data-le-activity-row", "99"), "border-bottom"));

  const auto more = dom.find_by_attribute("data-app-test", "le-activity-log-more");
  ASSERT_TRUE(more);
  EXPECT_EQ(dom.text(*more), "Load more");
  EXPECT_EQ(dom.style(*more, "color"), "var(--tc-accent)");
  hold_next();
  dom.click(*more);
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-app-test", "le-activity-log-more")), "Loading\u2026");
  dom.click(*dom.find_by_attribute("data-app-test", "le-activity-log-more"));
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_attribute("data-le-activity-row", "129").has_value(); }));
  EXPECT_EQ(sent(), 2u);
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/le/activity-log").at(1).at("query"), "limit=100&before=31");
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-le-activity-row", "129")),
            "Searched \u201cq1\u201d2026-01-01 00:01 UTC \u00b7 Case: C1");
  // The last page gave no cursor: no more control, and the old last row has its border now.
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "le-activity-log-more"));
  EXPECT_TRUE(dom.style(*dom.find_by_attribute("data-le-activity-row", "99"), "border-bottom"));
  EXPECT_FALSE(dom.style(*dom.find_by_attribute("data-le-activity-row", "129"), "border-bottom"));
}

TEST_F(LeActivityLogPageTest, EmptyAndNoCursorShowNoLoadMore) {
  stand_in().put_state("le/activity-log", {{"entries", json::array()}});
  TestDom dom(LeActivityLogPage);
  ASSERT_TRUE(wait(dom, [&] { return sent() == 1 && dom.find_by_text("No activity yet.").has_value(); }));
  EXPECT_FALSE(dom.find_by_attribute("data-app-test", "le-activity-log-more"));

  seed(3);
  TestDom small(LeActivityLogPage);
  ASSERT_TRUE(wait(small, [&] { return small.find_by_attribute("data-le-activity-row", "2").has_value(); }));
  EXPECT_FALSE(small.find_by_attribute("data-app-test", "le-activity-log-more"));
}

TEST_F(LeActivityLogPageTest, AnErrorReplacesTheWholeListAndKeepsTheCursor) {
  seed(150);
  TestDom dom(LeActivityLogPage);
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_attribute("data-le-activity-row", "99").has_value(); }));
  stand_in().add_fault({{"service", "chat_api"},
                        {"path", "/v1/le/activity-log"},
                        {"status", 500},
                        {"body", R"({"error":"log unavailable"})"},
                        {"content_type", "application/json"},
                        {"count", 1}});
  dom.click(*dom.find_by_attribute("data-app-test", "le-activity-log-more"));
  ASSERT_TRUE(wait(dom, [&] { return dom.find_by_attribute("data-le-activity-error", "1").has_value(); }));
  const auto error = *dom.find_by_attribute("data-le-activity-error", "1");
  EXPECT_EQ(dom.text(error), "log unavailable");
  EXPECT_EQ(dom.style(error, "color"), "#FF3B30");
  EXPECT_FALSE(dom.find_by_attribute("data-le-activity-row", "0"));

  // A first page that fails shows its error in place of the list too.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/le/activity-log"}, {"status", 503}, {"count", 1}});
  TestDom failed(LeActivityLogPage);
  ASSERT_TRUE(
      wait(failed, [&] { return failed.find_by_attribute("data-le-activity-error", "1").has_value(); }));
  EXPECT_EQ(failed.text(*failed.find_by_attribute("data-le-activity-error", "1")), "request failed (503)");
}

}  // namespace
}  // namespace tavik::settings_le_activity_log
