/*
 * Checks the duration tail and the calendar helpers under a fixed clock and chosen time zones. The
 * virtual clock settles which expiries are past, while ScopedTimeZone settles which local date and
 * hour an instant falls on. Both must be in place before the call under test, because the result
 * depends on the two together.
 */
#include "src/ui/chat_view/moderation_until/moderation_until_text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>

#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "src/ui/chat_view/moderation_until/testing/scoped_time_zone.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::moderation_until {
namespace {

using testing::ScopedTimeZone;

constexpr std::int64_t kNow = 1'767'225'600'000;  // 2026-01-01T00:00:00Z

// The first two cases show that permanent wins with or without an expiry. The cases at kNow and 1
// ms before it show that the expiry must be strictly later.
TEST(BanUntilSuffix, TailsByExpiryAndZone) {
  veltra::testing::VirtualClock clock{kNow};
  struct Case {
    const char* zone;
    std::optional<std::int64_t> expires_at_ms;
    bool permanent;
    const char* text;
  } cases[] = {
      {"UTC0", std::nullopt, true, " permanently"},
      {"UTC0", kNow + 60'000, true, " permanently"},
      {"UTC0", std::nullopt, false, ""},
      {"UTC0", kNow, false, ""},
      {"UTC0", kNow - 1, false, ""},
      // 2026-03-05T00:07:00Z: hour 0 is 12, minutes padded.
      {"UTC0", 1'772'669'220'000, false, " until Mar 5, 2026 at 12:07 AM (your local time)"},
      {"UTC0", 1'772'669'220'000 + 12 * 3'600'000, false, " until Mar 5, 2026 at 12:07 PM (your local time)"},
      {"UTC0", 1'772'669'220'000 + 13 * 3'600'000 + 999, false,
       " until Mar 5, 2026 at 1:07 PM (your local time)"},
      // 00:05, 12:00 and 13:09 local: 12 AM, 12 PM, 1 PM.
      {"UTC0", 1'772'669'100'000, false, " until Mar 5, 2026 at 12:05 AM (your local time)"},
      {"UTC0", 1'772'712'000'000, false, " until Mar 5, 2026 at 12:00 PM (your local time)"},
      {"UTC0", 1'772'716'140'000, false, " until Mar 5, 2026 at 1:09 PM (your local time)"},
      {"EST5", 1'772'669'100'000 + 5 * 3'600'000, false, " until Mar 5, 2026 at 12:05 AM (your local time)"},
      // The same instant five hours west is the evening before.
      {"EST5", 1'772'669'220'000, false, " until Mar 4, 2026 at 7:07 PM (your local time)"},
      {"<+0530>-5:30", 1'772'669'220'000, false, " until Mar 5, 2026 at 5:37 AM (your local time)"},
  };
  for (const Case& c : cases) {
    // Zones are POSIX strings whose sign counts hours west of UTC, so "EST5" is UTC-5 and
    // "<+0530>-5:30" is UTC+5:30. The old TZ returns at the end of each pass.
    ScopedTimeZone zone(c.zone);
    EXPECT_EQ(ban_until_suffix(c.expires_at_ms, c.permanent), c.text) << c.zone << " " << c.text;
  }
}

TEST(BanUntilSuffix, MonthNamesStayEnglishWhateverTheLocale) {
  ScopedTimeZone zone("UTC0");
  // If the locale is not installed, setlocale changes nothing and the test still passes under the
  // current one.
  std::setlocale(LC_TIME, "de_DE.UTF-8");  // where installed
  const auto local = local_time_of(1'772'669'220);
  // Put back before the assertions, since a failing ASSERT_TRUE returns at once and would leave
  // the locale changed for later tests.
  std::setlocale(LC_TIME, "C");
  ASSERT_TRUE(local);
  EXPECT_EQ(*local, (LocalTime{2026, 3, 5, 0, 7}));
  EXPECT_EQ(month_abbreviation(local->month), "Mar");
  EXPECT_EQ(month_abbreviation(0), "");
  EXPECT_EQ(month_abbreviation(13), "");
}

}  // namespace
}  // namespace tavik::moderation_until
