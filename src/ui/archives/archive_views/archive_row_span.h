#pragma once
// The rows a long list of fixed-height rows draws around the reader's place:
// whole pages of rows from the one a margin above the visible part to the one
// a margin below it, with spacers of the exact height of the rows above and
// below, so the list keeps its whole height. End, dragging the scroll bar and
// any jump land on rows that are then drawn, and what is drawn (and what a
// page more costs) does not grow with how far the reader has gone. Pure.

#include <cstddef>
#include <vector>

namespace tavik::archive_views {

// Where each row begins, from the top of the list: `tops[i]` for row i, and
// one more entry, the list's whole height. Linear in the rows.
std::vector<double> row_tops(const std::vector<double>& heights);

// The drawn rows [first, last).
struct RowSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  bool operator==(const RowSpan&) const = default;
};

// The pages of `page` rows that the part of the list from `scroll_top` -
// `margin` to `scroll_top` + `visible` + `margin` touches; a scroll within
// one page keeps the same span. Logarithmic in the rows.
RowSpan span_around(const std::vector<double>& tops, double scroll_top, double visible, std::size_t page,
                    double margin);

}  // namespace tavik::archive_views
