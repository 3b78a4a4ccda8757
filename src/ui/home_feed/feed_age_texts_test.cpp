#include "src/ui/home_feed/feed_age_texts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "src/ui/state/device_time/time_texts.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::home_feed {
namespace {

constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01T00:00:00Z

TEST(FeedAgeTexts, EachTextIsTheAgeTextOfItsTimeAndIsWrittenOnce) {
  veltra::testing::VirtualClock clock(kNow * 1000 + 500);
  FeedTextStore store;
  FeedAgeTexts ages(store);
  // Back and forth over every unit, as the lines of several chats go.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::int64_t age = -30; age < 5 * 86'400; age += 599) {
      const std::int64_t t = kNow - age;
      const std::string_view text = ages.of(t);
      EXPECT_EQ(text, device_time::format_time_ago(t)) << age;
      EXPECT_EQ(text.data(), ages.of(t).data()) << age;
    }
  }
  EXPECT_EQ(ages.of(std::numeric_limits<std::int64_t>::min()), "now");
  const std::string_view two_days = ages.of(kNow - 2 * 86'400);
  EXPECT_EQ(ages.of(kNow - 2 * 86'400 - 500).data(), two_days.data());

  // The clock is read once: a build ages every line against the same moment.
  clock.set_wall_clock((kNow + 3'600) * 1000);
  EXPECT_EQ(ages.of(kNow - 60), "1 min ago");
  EXPECT_EQ(ages.of(kNow - 61), "1 min ago");
}

}  // namespace
}  // namespace tavik::home_feed
