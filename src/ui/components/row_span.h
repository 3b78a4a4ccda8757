#pragma once
// The rows a long list draws around the reader's place: whole pages of rows
// from the one a margin above the visible part to the one a margin below it,
// with spacers of the exact height of the rows above and below, so the list
// keeps its whole height. Every row's height is known before any is drawn
// (the lists that use this give their rows fixed heights), so End, dragging
// the scroll bar and any jump land on rows that are then drawn, and what is
// drawn (and what a page more costs) does not grow with the list or with how
// far the reader has gone. The archive list and the home chat list draw
// their rows so.

#include <cstddef>
#include <string_view>
#include <vector>

#include "veltra/vdom/element.h"

namespace tavik::components {

// Where each row begins, from the top of the list: `tops[i]` for row i, and
// one more entry, the list's whole height. Linear in the rows.
std::vector<double> row_tops(const std::vector<double>& heights);
// The same for `rows` rows of one height.
std::vector<double> row_tops(std::size_t rows, double height);

// The drawn rows [first, last).
struct RowSpan {
  std::size_t first = 0;
  std::size_t last = 0;
  bool operator==(const RowSpan&) const = default;
};

// The pages of `page` rows that the part of the list from `scroll_top` -
// `margin` to `scroll_top` + `visible` + `margin` touches; a scroll within
// one page keeps the same span, a place past the end draws the last page,
// an empty list nothing. Logarithmic in the rows.
RowSpan span_around(const std::vector<double>& tops, double scroll_top, double visible, std::size_t page,
                    double margin);

// A spacer standing for rows not drawn: an empty block of `height` px, keyed
// `which` ("above" or "below") and marked `attribute`=`which`, with
// `rows_attribute` naming how many rows it stands for when not empty.
veltra::Element row_spacer(std::string_view attribute, std::string_view which, double height,
                           std::string_view rows_attribute = {}, std::size_t rows = 0);

}  // namespace tavik::components
