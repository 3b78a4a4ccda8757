// A row's age moves on with the view's coarse clock: an age under an hour
// each minute, an older one each hour, and a tick draws only the ages that
// follow it.
#include "src/ui/chat_view/message_row/age_label.h"

#include <gtest/gtest.h>

#include "veltra/dom/mutation_writer.h"
#include "veltra/spawn.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::message_row {
namespace {

constexpr std::int64_t kNowMs = 1767225600000;
constexpr std::int64_t kNow = kNowMs / 1000;

veltra::Element TwoAges() {
  using namespace veltra::html;
  const AgeClocks clocks{.minute = veltra::use_signal(kNowMs), .hour = veltra::use_signal(kNowMs)};
  veltra::use_effect([clocks] { veltra::spawn([clocks] { return run_age_clocks(clocks); }); });
  const auto label = [&](std::int64_t sent, std::string fallback) {
    return veltra::component(
        AgeLabel,
        {.sent_at_ts = sent, .fallback = std::move(fallback), .style = "", .clocks = clocks, .also = {}});
  };
  return div({}, div({id("young")}, label(kNow - 25, "")), div({id("old")}, label(kNow - 2 * 3600 + 30, "")),
             div({id("timeless")}, label(0, "Yesterday")));
}

TEST(AgeLabel, TheClockThatAnAgeFollows) {
  EXPECT_EQ(age_clock_for(0), AgeClock::Minute);
  EXPECT_EQ(age_clock_for(3599), AgeClock::Minute);
  EXPECT_EQ(age_clock_for(3600), AgeClock::Hour);
  EXPECT_EQ(age_clock_for(-5), AgeClock::Minute) << "a time ahead of the clock";
}

TEST(AgeLabel, AgesMoveOnEachMinuteUnderAnHourAndEachHourAfter) {
  veltra::testing::TestDom dom(TwoAges);  // its clock starts at kNowMs
  const auto text = [&](const char* at) { return dom.text(*dom.find_by_id(at)); };
  EXPECT_EQ(text("young"), "25 seconds ago");
  EXPECT_EQ(text("old"), "1 hour ago");
  EXPECT_EQ(text("timeless"), "Yesterday");

  dom.advance(kAgeMinuteMs);
  EXPECT_EQ(text("young"), "1 min ago");
  EXPECT_EQ(dom.last_batch_count(veltra::MutationOp::SetText), 1u) << "only the young age is drawn again";
  dom.advance(kAgeMinuteMs);
  EXPECT_EQ(text("young"), "2 mins ago");
  EXPECT_EQ(text("old"), "1 hour ago") << "past two hours, but its clock has not ticked";

  // An hour after the clock's start the hour clock ticks: the old age moves on.
  dom.advance(58 * kAgeMinuteMs);
  EXPECT_EQ(text("young"), "1 hour ago");
  EXPECT_EQ(text("old"), "2 hours ago");
  EXPECT_EQ(text("timeless"), "Yesterday");
}

}  // namespace
}  // namespace tavik::chat_view::message_row
