// A row's time moves on by itself while the row is shown: each second under
// a minute, each minute under an hour, and only the time that changed is
// drawn again.
#include "src/ui/chat_list/chat_row/row_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "veltra/dom/mutation_writer.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_row {
namespace {

constexpr std::int64_t kNow = 1'767'225'600;  // the test clock's start, 2026-01-01T00:00:00Z

std::int64_t just_now() { return kNow - 1; }
veltra::GlobalSignal<std::int64_t> YOUNG_AT{just_now};

veltra::Element FourTimes() {
  using namespace veltra::html;
  const auto time = [](std::int64_t at, const char* fallback) {
    return row_time({.unix_seconds = at, .fallback = fallback, .style = ""});
  };
  return div({}, div({id("young")}, time(YOUNG_AT.read(), "")), div({id("old")}, time(kNow - 3'660, "")),
             div({id("dated")}, time(kNow - 4 * 86'400, "")), div({id("stored")}, time(0, "Yesterday")));
}

class RowTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    YOUNG_AT.set(just_now());
    dom_.emplace(FourTimes);
  }
  std::string text(const char* at) { return dom_->text(*dom_->find_by_id(at)); }
  std::optional<veltra::testing::TestDom> dom_;
};

TEST_F(RowTimeTest, TimesMoveOnAsTheirTextsChangeAndOnlyTheChangedOneIsDrawn) {
  EXPECT_EQ(text("young"), "1 second ago");
  EXPECT_EQ(text("old"), "1 hour ago");
  EXPECT_EQ(text("dated"), "Dec 28, 2025");
  EXPECT_EQ(text("stored"), "Yesterday");

  dom_->advance(37'000);
  EXPECT_EQ(text("young"), "38 seconds ago");
  EXPECT_EQ(dom_->last_batch_count(veltra::MutationOp::SetText), 1u) << "only the young time is drawn again";
  dom_->advance(22'000);
  EXPECT_EQ(text("young"), "1 min ago");
  dom_->advance(60'000);
  EXPECT_EQ(text("young"), "2 mins ago");
  EXPECT_EQ(text("old"), "1 hour ago");

  // The old time (1 h 1 min at the start) turns two hours old 59 mins later.
  dom_->advance(59 * 60'000 - 119'000 - 1'000);
  EXPECT_EQ(text("old"), "1 hour ago");
  dom_->advance(1'000);
  EXPECT_EQ(text("old"), "2 hours ago");
  EXPECT_EQ(text("dated"), "Dec 28, 2025");
  EXPECT_EQ(text("stored"), "Yesterday");
}

TEST_F(RowTimeTest, ANewInstantAndAnInstantAheadOfTheClockStartTheirOwnWait) {
  dom_->advance(600'000);
  EXPECT_EQ(text("young"), "10 mins ago");

  // A message now: its time counts from it, each second again.
  YOUNG_AT.set(kNow + 600);
  dom_->settle();
  EXPECT_EQ(text("young"), "1 second ago");
  dom_->advance(5'000);
  EXPECT_EQ(text("young"), "5 seconds ago");

  // A clock set back: the instant is 90 s ahead, and reads "1 second ago"
  // until the clock is 2 s past it.
  YOUNG_AT.set(kNow + 605 + 90);
  dom_->settle();
  EXPECT_EQ(text("young"), "1 second ago");
  dom_->advance(91'000);
  EXPECT_EQ(text("young"), "1 second ago");
  dom_->advance(1'000);
  EXPECT_EQ(text("young"), "2 seconds ago");
}

}  // namespace
}  // namespace tavik::chat_row
