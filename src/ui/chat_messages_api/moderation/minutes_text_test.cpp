/*
 * Checks minutes_text on both sides of the minute and hour limits and in between.
 */
#include "src/ui/chat_messages_api/moderation/minutes_text.h"

#include <gtest/gtest.h>

namespace tavik::api {
namespace {

TEST(MinutesText, CountsWholeMinutesAndHours) {
  // 90'000 ms is one and a half minutes and reads "1m"; hours do not roll over into days, hence
  // "25h".
  struct Case {
    std::uint64_t ms;
    const char* text;
  } cases[] = {
      {0, "less than a minute"},
      {59'999, "less than a minute"},
      {60'000, "1m"},
      {90'000, "1m"},
      {3'599'999, "59m"},
      {3'600'000, "1h"},
      {5'460'000, "1h 31m"},
      {7'259'999, "2h"},
      {90'000'000, "25h"},
  };
  for (const Case& c : cases) EXPECT_EQ(minutes_text(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace tavik::api
