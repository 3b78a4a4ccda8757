#include "src/ui/components/row_span.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavik::components {
namespace {

TEST(RowSpan, WholePagesAroundTheVisiblePartAndItsMargin) {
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
      {-300, 200, {0, 50}},           // an overscroll above the top
  };
  for (const auto& c : cases) {
    const RowSpan span = span_around(tops, c.scroll_top, c.visible, 50, 100);
    EXPECT_EQ(span, c.span) << c.scroll_top << ": " << span.first << "-" << span.last;
  }
}

TEST(RowSpan, EmptyAndShortListsAndRowsOfOneHeight) {
  EXPECT_EQ(span_around(row_tops({}), 0, 900, 50, 100), RowSpan{});
  EXPECT_EQ(span_around(row_tops(0, 64), 5'000, 900, 24, 600), RowSpan{});
  // Fewer rows than a screen: all of them, wherever the place says.
  EXPECT_EQ(span_around(row_tops({66, 66}), 0, 900, 50, 600), (RowSpan{0, 2}));
  EXPECT_EQ(span_around(row_tops(3, 64), 40'000, 900, 24, 600), (RowSpan{0, 3}));
  const auto tops = row_tops(20'000, 64);
  ASSERT_EQ(tops.size(), 20'001u);
  EXPECT_EQ(tops.back(), 1'280'000);
  EXPECT_EQ(tops[15'000], row_tops(std::vector<double>(20'000, 64))[15'000]);
  // The end of the list, as End puts it: the last rows drawn.
  EXPECT_EQ(span_around(tops, tops.back() - 900, 900, 24, 600), (RowSpan{19'968, 20'000}));
}

}  // namespace
}  // namespace tavik::components
