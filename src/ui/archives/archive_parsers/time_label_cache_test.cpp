/*
 * Asks one TimeLabelCache for a list of times in a chosen order and checks each answer against
 * archive_time_label, so that what the cache remembers from one call is put to the test by the
 * next.
 */
#include "src/ui/archives/archive_parsers/time_label_cache.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavik::archives {
namespace {

TEST(TimeLabelCache, GivesWhatArchiveTimeLabelGives) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  // 1710288000 is a midnight (19795 * 86400), so the second before it still belongs to day 19794.
  // Negative times round down: -1 and -86400 are both day -1, -86401 is day -2. kMin and kMax must
  // not reach the cache's day arithmetic.
  const std::int64_t times[] = {1710252453,
                                1710252480,
                                1710288000 - 1,
                                1710288000,
                                1710288000 + 59,
                                1,
                                30,
                                -1,
                                -30,
                                -86400,
                                -86401,
                                253402300799,
                                253402300800,
                                1710252453,
                                0,
                                -62135596800,
                                1'000'000'000'000,
                                3'999'999'999'999,
                                -3'999'999'999'999,
                                4'000'000'000'001,
                                kMax,
                                kMin,
                                kMax - 30,
                                kMin + 30,
                                1710252453};
  TimeLabelCache cache;
  for (std::int64_t t : times) EXPECT_EQ(cache.label(t), archive_time_label(t)) << t;
}

}  // namespace
}  // namespace tavik::archives
