/*
 * Tests the time functions with a virtual clock, at the ends of the supported range and through
 * tables of templates with their expected texts. The random numbers are tested by exact values for
 * chosen bits, by bounds on real draws and by a forced failure of the system call.
 */
#include "src/models/clock.h"

#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <set>
#include <string>

#include "veltra/testing/virtual_clock.h"

namespace tavik::models {
namespace {

constexpr std::int64_t kMinMs = -1'096'193'779'200'000;  // -32767-01-01T00:00:00.000Z
constexpr std::int64_t kMaxMs = 971'890'963'199'999;     // 32767-12-31T23:59:59.999Z

std::string fmt_ms(std::int64_t ms, std::string_view format) {
  std::optional<UtcDateTime> dt = datetime_from_unix_ms(ms);
  if (!dt) return "<none>";
  return format_utc_datetime(*dt, format);
}

TEST(Clock, NowFollowsTheVirtualWallClock) {
  veltra::testing::VirtualClock clock(1'700'000'000'123);
  EXPECT_EQ(now_unix_ms(), 1'700'000'000'123);
  // Carries the time over a full second: 123 + 877 = 1,000.
  clock.advance(877);
  EXPECT_EQ(now_unix_ms(), 1'700'000'001'000);
}

TEST(DatetimeFromUnixMs, FloorsNegativeMillisecondsIntoThePreviousSecond) {
  std::optional<UtcDateTime> before = datetime_from_unix_ms(-1);
  ASSERT_TRUE(before);
  EXPECT_EQ(before->unix_seconds(), -1);
  EXPECT_EQ(before->nanosecond(), 999'000'000u);
  EXPECT_EQ(format_utc_datetime(*before, "%Y-%m-%d %H:%M:%S%.3f %Z"), "1969-12-31 23:59:59.999 UTC");

  std::optional<UtcDateTime> after = datetime_from_unix_ms(1'500);
  ASSERT_TRUE(after);
  EXPECT_EQ(after->unix_seconds(), 1);
  EXPECT_EQ(after->nanosecond(), 500'000'000u);
  EXPECT_EQ(format_utc_datetime(*after, "%Y-%m-%d %H:%M:%S%.3f %Z"), "1970-01-01 00:00:01.500 UTC");

  // An exact negative second must not be floored once more, while one millisecond earlier must
  // move to the second before.
  EXPECT_EQ(fmt_ms(-1'000, "%H:%M:%S%.3f"), "23:59:59.000");
  EXPECT_EQ(fmt_ms(-1'001, "%H:%M:%S%.3f"), "23:59:58.999");
}

TEST(DatetimeFromUnixMs, GivesNoneOutsideTheSupportedYears) {
  EXPECT_EQ(fmt_ms(kMinMs, "%Y-%m-%d %H:%M:%S%.3f"), "-32767-01-01 00:00:00.000");
  EXPECT_EQ(fmt_ms(kMaxMs, "%Y-%m-%d %H:%M:%S%.3f"), "+32767-12-31 23:59:59.999");
  // Together with the two checks above, this pins both limits as inclusive to the millisecond.
  EXPECT_FALSE(datetime_from_unix_ms(kMinMs - 1));
  EXPECT_FALSE(datetime_from_unix_ms(kMaxMs + 1));
  // Near the ends of the type, where floor division times 1000 no longer
  // fits (a fault only a sanitizer shows).
  constexpr std::int64_t kLowest = std::numeric_limits<std::int64_t>::min();
  constexpr std::int64_t kHighest = std::numeric_limits<std::int64_t>::max();
  // The type's limits end in the digits 808 and 807, so kLowest + 808 and kHighest - 807 are whole
  // seconds. kLowest + 807 lies just below such a second, and flooring it would give one whose
  // milliseconds no longer fit the type.
  for (std::int64_t ms : {kLowest, kLowest + 1, kLowest + 807, kLowest + 808, kHighest - 807, kHighest}) {
    EXPECT_FALSE(datetime_from_unix_ms(ms)) << ms;
  }
}

TEST(FormatUtcDatetime, Specifiers) {
  // 2001-07-08T00:34:59.026Z, a Sunday; 2024-12-30T15:05:00Z lies in ISO week 1 of 2025.
  constexpr std::int64_t kJuly = 994'552'499'026;
  constexpr std::int64_t kDecember = 1'735'571'100'000;
  // The July time has a one-digit day and month, hour 0 and a fraction of 26 ms, so padding, the
  // twelve-hour clock and leading zeros of the fraction all show in the results.
  struct Case {
    std::int64_t ms;
    const char* format;
    const char* expected;
  } cases[] = {
      {kJuly, "%Y-%m-%d %H:%M:%S", "2001-07-08 00:34:59"},
      {kJuly, "%C %y %G %g %V", "20 01 2001 01 27"},
      {kJuly, "%b %h %B %a %A %w %u", "Jul Jul July Sun Sunday 0 7"},
      {kJuly, "%d %e %j %U %W", "08  8 189 27 27"},
      {kJuly, "%I %l %p %P %k", "12 12 AM am  0"},
      {kJuly, "%D|%x|%F|%v|%R|%T|%X|%r",
       "07/08/01|07/08/01|2001-07-08| 8-Jul-2001|00:34|00:34:59|00:34:59|12:34:59 AM"},
      {kJuly, "%c", "Sun Jul  8 00:34:59 2001"},
      {kJuly, "%+", "2001-07-08T00:34:59.026+00:00"},
      {kJuly, "%s", "994552499"},
      {kJuly, "%f|%.f|%.3f|%.6f|%.9f|%3f|%6f|%9f",
       "026000000|.026|.026|.026000|.026000000|026|026000|026000000"},
      {kJuly, "%Z %z %:z %::z %:::z", "UTC +0000 +00:00 +00:00:00 +00"},
      {kJuly, "%t%n%%", "\t\n%"},
      // Padding flags, as the callers' templates use them.
      {kJuly, "%-d %-m %-H %-I|%_m|%0e", "8 7 0 12| 7|08"},
      {kJuly, "%b %-d", "Jul 8"},
      {kJuly, "%A %-d %B %Y", "Sunday 8 July 2001"},
      {kDecember, "%b %-d %Y, %-I:%M %p", "Dec 30 2024, 3:05 PM"},
      {kDecember, "%G-W%V-%u %Y %j", "2025-W01-1 2024 365"},
      {1'609'632'000'000, "%G-W%V-%u %U %W", "2020-W53-7 01 00"},  // 2021-01-03, a Sunday
      {kDecember, "Tavik %Y ünïcode", "Tavik 2024 ünïcode"},
      {0, "%.f|%+", "|1970-01-01T00:00:00+00:00"},
      // Years beyond four digits carry a sign; the flags pad after it.
      {-62'198'755'200'000, "%Y %-Y %C %y", "-0001 -1 -1 99"},  // year -1
      {253'402'300'800'000, "%Y %_Y %F", "+10000 +10000 +10000-01-01"},
  };
  // Printing the template tells which row failed.
  for (const Case& c : cases) {
    EXPECT_EQ(fmt_ms(c.ms, c.format), c.expected) << c.format;
  }
}

// The rows cover unknown letters, a "%" at the very end, a flag without a numeric specifier, an
// unsupported digit count and a colon without its "z". Known specifiers next to them must still
// expand.
TEST(FormatUtcDatetime, KeepsUnknownSpecifiersAsWritten) {
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%Q", "%Q"},   {"%Y%", "2001%"}, {"%", "%"},         {"%-b %b", "%-b Jul"}, {"%.4f", "%.4f"},
      {"%#z", "%#z"}, {"%-", "%-"},     {"%E%Y", "%E2001"}, {"%:y", "%:y"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fmt_ms(994'552'499'026, c.format), c.expected) << c.format;
  }
}

TEST(RandomUnit, StaysWithinTheUnitInterval) {
  EXPECT_EQ(detail::unit_from_random_bits(0), 0.0);
  // With all bits set, the 53 that are kept give (2^53 - 1) / 2^53, the largest possible result.
  const double top = detail::unit_from_random_bits(std::numeric_limits<std::uint64_t>::max());
  EXPECT_LT(top, 1.0);
  EXPECT_EQ(top, 1.0 - 0x1.0p-53);
  // The low 11 bits do not matter.
  EXPECT_EQ(detail::unit_from_random_bits(0x7ff), 0.0);
  // The top bit alone becomes 2^52 after the shift, and 2^52 / 2^53 is one half.
  EXPECT_EQ(detail::unit_from_random_bits(1ull << 63), 0.5);

  std::set<double> seen;
  for (int i = 0; i < 1000; ++i) {
    const double r = random_unit();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    seen.insert(r);
  }
  // Among 1,000 draws of 53 bits a repeat is very unlikely; the bound leaves some room and still
  // catches a source that is stuck.
  EXPECT_GT(seen.size(), 990u);
}

// Makes every getrandom call of this process fail with EIO.
void break_getrandom() {
  // The filter loads the system call number and compares it with getrandom. On a match it goes on
  // to the statement that returns EIO; otherwise it skips that one and allows the call.
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_getrandom, 0, 1),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
  };
  sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
  // An unprivileged process may install a filter only after setting no_new_privs, so the order of
  // the two calls matters.
  if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
      prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0) {
    // Aborting prints no getrandom message, so a failed setup cannot pass for the expected death.
    std::abort();
  }
}

TEST(RandomUnitDeathTest, FailingSourceStopsTheProgram) {
  // The block runs in a child process. That matters because a seccomp filter cannot be removed
  // again and would break getrandom for the tests that follow. The 5 in the message is EIO on
  // Linux.
  EXPECT_DEATH(
      {
        break_getrandom();
        random_unit();
      },
      "getrandom failed: error code 5");
}

}  // namespace
}  // namespace tavik::models
