#include "src/ui/archives/archive_views/archive_row_span.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavik::archive_views {
namespace {

TEST(ArchiveRowSpan, WholePagesAroundTheVisiblePartAndItsMargin) {
  // 1,000 rows of 10 px, then one of 100 px at the end.
  std::vector<double> heights(1'000, 10);
  heights.push_back(100);
  const auto tops = row_tops(heights);
  ASSERT_EQ(tops.size(), 1'002u);
  EXPECT_EQ(tops[1'000], 10'000);
  EXPECT_EQ(tops.back(), 10'100);
  const struct {
    double scroll_top;
    double visible;
    RowSpan span;
  } cases[] = {
      {0, 200, {0, 50}},              // the top page alone
      {300, 200, {0, 100}},           // the margin below reaches the second page
      {2'000, 200, {150, 250}},       // a margin of 100 px above and below
      {9'900, 200, {950, 1'001}},     // the end: the last, taller row included
      {50'000, 200, {1'000, 1'001}},  // past the end: the last page
  };
  for (const auto& c : cases) {
    const RowSpan span = span_around(tops, c.scroll_top, c.visible, 50, 100);
    EXPECT_EQ(span, c.span) << c.scroll_top << ": " << span.first << "-" << span.last;
  }
  EXPECT_EQ(span_around(row_tops({}), 0, 900, 50, 100), RowSpan{});
  EXPECT_EQ(span_around(row_tops({66, 66}), 0, 900, 50, 600), (RowSpan{0, 2}));
}

}  // namespace
}  // namespace tavik::archive_views
