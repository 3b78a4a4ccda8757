/*
 * Pins down how message_effective_time picks a send time: a positive sent_at_ts first, then the
 * age text taken off the current time, then the current time alone. Each test sets a VirtualClock
 * before its first call, so the expected values are exact numbers and not ranges. The text cases
 * run through one table that pairs an input with its expected second, and the tests after it move
 * the clock to extremes where the arithmetic could overflow or round the wrong way.
 */
#include "src/ui/chat_local/message_time.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "veltra/testing/virtual_clock.h"

namespace tavik::chat_local {
namespace {

// The extra 250 ms show that the result is in whole seconds: 1'767'225'600'250 ms must come out as
// 1'767'225'600.
constexpr std::int64_t kNowMs = 1'767'225'600'250;  // 2026-01-01T00:00:00.250Z
constexpr std::int64_t kNow = 1'767'225'600;
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

// The default sent_at_ts of 0 counts as unknown, so a message built from a text alone is dated by
// that text.
wire::ChatMessage message_with(const std::string& time, std::int64_t sent_at_ts = 0) {
  wire::ChatMessage m;
  m.set_time(time);
  m.set_sent_at_ts(sent_at_ts);
  return m;
}

TEST(MessageEffectiveTime, KnownSendTimeWins) {
  veltra::testing::VirtualClock clock(kNowMs);
  EXPECT_EQ(message_effective_time(message_with("5 mins ago", 1'700'000'000)), 1'700'000'000);
  // Zero and negative send times count as unknown.
  EXPECT_EQ(message_effective_time(message_with("5 mins ago", 0)), kNow - 300);
  // 5 * 60 = 300 seconds are taken off now, as if no send time were set.
  EXPECT_EQ(message_effective_time(message_with("5 mins ago", -7)), kNow - 300);
}

TEST(MessageEffectiveTime, AgeTexts) {
  veltra::testing::VirtualClock clock(kNowMs);
  struct Case {
    std::string time;
    std::int64_t expected;
  } cases[] = {
      {"now", kNow},
      {"  now \n", kNow},
      {"Now", kNow},  // no suffix: now, by the fallback
      {"", kNow},
      {"12:30", kNow},
      // Every suffix with its unit.
      {"1 sec ago", kNow - 1},
      {"2 secs ago", kNow - 2},
      {"1 second ago", kNow - 1},
      {"3 seconds ago", kNow - 3},
      {"1 min ago", kNow - 60},
      {"5 mins ago", kNow - 300},
      {"1 minute ago", kNow - 60},
      {"7 minutes ago", kNow - 420},
      {"1 hr ago", kNow - 3'600},
      {"2 hrs ago", kNow - 7'200},
      {"1 hour ago", kNow - 3'600},
      {"3 hours ago", kNow - 10'800},
      {"1 day ago", kNow - 86'400},
      {"4 days ago", kNow - 345'600},
      // Blanks around the whole text, including Unicode ones.
      {"  5 mins ago  ", kNow - 300},
      {"\t5 mins ago\u00a0\u3000", kNow - 300},
      // The number is a signed decimal and nothing else.
      {"+5 mins ago", kNow - 300},
      {"-5 mins ago", kNow + 300},
      {"0 days ago", kNow},
      {"five mins ago", kNow},
      {"5  mins ago", kNow},
      {"5.0 mins ago", kNow},
      {"+-5 mins ago", kNow},
      {"- mins ago", kNow},
      {" mins ago", kNow},
      {"mins ago", kNow},
      {"5 mins", kNow},
      {"5 MINS AGO", kNow},
      {"99999999999999999999 days ago", kNow},  // beyond 64 bits: no number
      // Huge ages saturate.
      {"9223372036854775807 days ago", kNow - kMax},
      {"9223372036854775807 secs ago", kNow - kMax},
      {"-9223372036854775808 days ago", kMax},
      {"-9223372036854775808 secs ago", kMax},
  };
  // The text is printed in quotes because several cases differ only in their blanks. The
  // saturating cases rest on the 64-bit range: kMax days in seconds is cut to kMax, which kNow can
  // still lose without overflow, while now less kMin would exceed kMax and is cut to it.
  for (const Case& c : cases) {
    EXPECT_EQ(message_effective_time(message_with(c.time)), c.expected) << '"' << c.time << '"';
  }
}

TEST(MessageEffectiveTime, SaturatesAtTheLowEndOfTheClock) {
  // A clock far before 1970 makes now − age fall below the smallest value.
  veltra::testing::VirtualClock clock(kMin);
  // kMin milliseconds is about -9.2e15 seconds, so taking kMax seconds off it would pass kMin; the
  // result has to stop there and not wrap to a positive time.
  EXPECT_EQ(message_effective_time(message_with("9223372036854775807 days ago")), kMin);
}

// Division in C++ rounds toward zero, which would turn -1 ms into second 0; the expected -1 holds
// the conversion to rounding down.
TEST(MessageEffectiveTime, NowFloorsMillisecondsBefore1970) {
  veltra::testing::VirtualClock clock(-1);
  EXPECT_EQ(message_effective_time(message_with("now")), -1);
}

}  // namespace
}  // namespace tavik::chat_local
