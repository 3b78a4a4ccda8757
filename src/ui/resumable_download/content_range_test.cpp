/*
 * Feeds a table of headers to the parser and compares the start and total, or the absence of a
 * result.
 */
#include "src/ui/resumable_download/content_range.h"

#include <gtest/gtest.h>

namespace tavik::resumable_download {
namespace {

// The table pairs the largest 64-bit start, which reads, with the next number, which overflows and
// gives none. An unreadable total only becomes 0, whereas an unreadable start or a missing slash
// rejects the header.
TEST(ContentRange, ReadsTheStartAndTheTotalLeniently) {
  struct Case {
    const char* header;
    std::optional<std::uint64_t> start;
    std::uint64_t total;
  } cases[] = {
      {"bytes 100-199/200", 100, 200},
      {"  bytes   100-199/*  ", 100, 0},
      {"bytes 0-0/1", 0, 1},
      {"100-199/200", 100, 200},
      {"bytes 5 - 9 / 10", 5, 10},
      {"bytes 5-9/abc", 5, 0},
      {"bytes 5/10", 5, 10},
      {"bytes 18446744073709551615-/1", 18446744073709551615u, 1},
      {"bytes 18446744073709551616-/1", std::nullopt, 0},
      {"bytes 100-199", std::nullopt, 0},
      {"bytes */200", std::nullopt, 0},
      {"bytes -5/10", std::nullopt, 0},
      {"", std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const auto range = parse_content_range(c.header);
    // Stops the test on a mismatch, so past the check below both the range and the expected start
    // are present.
    ASSERT_EQ(range.has_value(), c.start.has_value()) << c.header;
    if (!range) continue;
    EXPECT_EQ(range->start, *c.start) << c.header;
    EXPECT_EQ(range->total, c.total) << c.header;
  }
}

}  // namespace
}  // namespace tavik::resumable_download
