/*
 * Checks the wording against a fixed clock, so no case depends on when the tests run. The table
 * goes through seen(), while the extreme stored times are set directly on a record.
 */
#include "src/ui/presence_api/presence_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>

namespace tavik::presence {
namespace {

constexpr std::int64_t kNow = 1'767'225'600;  // 2026-01-01 00:00:00 UTC

// Builds a record last seen `ago` seconds before kNow; a negative age lies in the future, and
// nullopt leaves the time unset.
Presence seen(std::optional<std::int64_t> ago, bool online = false) {
  Presence p;
  p.set_online(online);
  if (ago) p.set_last_seen_unix(kNow - *ago);
  return p;
}

TEST(PresenceText, EachBoundaryOfTheAge) {
  const struct {
    std::int64_t ago;
    const char* text;
  } cases[] = {
      {-30, "Last seen just now"},         {0, "Last seen just now"},
      {59, "Last seen just now"},          {60, "Last seen 1 minute ago"},
      {119, "Last seen 1 minute ago"},     {120, "Last seen 2 minutes ago"},
      {3'599, "Last seen 59 minutes ago"}, {3'600, "Last seen 1 hour ago"},
      {7'199, "Last seen 1 hour ago"},     {7'200, "Last seen 2 hours ago"},
      {86'399, "Last seen 23 hours ago"},  {86'400, "Last seen yesterday"},
      {172'799, "Last seen yesterday"},    {172'800, "Last seen 2 days ago"},
      {604'799, "Last seen 6 days ago"},   {604'800, "Last seen Dec 25"},
      {86'400 * 40, "Last seen Nov 22"},
  };
  // The age is printed on failure, as neighbouring cases can share a text.
  for (const auto& c : cases) EXPECT_EQ(presence_text(seen(c.ago), kNow), c.text) << c.ago;
}

TEST(PresenceText, OnlineOfflineAndMomentsNoDateHolds) {
  // The record also has a last-seen time, which must not show while online.
  EXPECT_EQ(presence_text(seen(100'000, true), kNow), "Online");
  EXPECT_EQ(presence_text(seen(std::nullopt), kNow), "Offline");
  Presence ancient;
  // The subtraction overflows to the oldest age, then the conversion to milliseconds overflows
  // too, giving Offline.
  ancient.set_last_seen_unix(std::numeric_limits<std::int64_t>::min());
  EXPECT_EQ(presence_text(ancient, kNow), "Offline");
  Presence future;
  future.set_last_seen_unix(std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(presence_text(future, kNow), "Last seen just now");
}

}  // namespace
}  // namespace tavik::presence
