/*
 * Turns row heights into running offsets and finds the rows to draw by binary search in them. The
 * offsets carry one entry more than there are rows, so the row count is size() - 1 throughout.
 */
#include "src/ui/components/row_span.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "veltra/vdom/html.h"

namespace tavik::components {

namespace {

// The row under the point `y` of the list (the last one past its end).
std::size_t row_at(const std::vector<double>& tops, double y) {
  // `tops` must not be empty or this wraps around; span_around returns before the call when there
  // are no rows.
  const std::size_t rows = tops.size() - 1;
  // Leaves out the last entry, the whole height. A `y` equal to a row's top belongs to that row.
  const auto after = std::upper_bound(tops.begin(), tops.end() - 1, y);
  const auto row = static_cast<std::size_t>(after - tops.begin());
  return std::min(row == 0 ? 0 : row - 1, rows == 0 ? 0 : rows - 1);
}

}  // namespace

std::vector<double> row_tops(const std::vector<double>& heights) {
  std::vector<double> tops;
  tops.reserve(heights.size() + 1);
  double top = 0;
  for (const double height : heights) {
    tops.push_back(top);
    top += height;
  }
  tops.push_back(top);
  return tops;
}

std::vector<double> row_tops(std::size_t rows, double height) {
  std::vector<double> tops(rows + 1);
  for (std::size_t i = 0; i <= rows; ++i) tops[i] = static_cast<double>(i) * height;
  return tops;
}

RowSpan span_around(const std::vector<double>& tops, double scroll_top, double visible, std::size_t page,
                    double margin) {
  const std::size_t rows = tops.empty() ? 0 : tops.size() - 1;
  if (rows == 0 || page == 0) return {};
  // Dividing and multiplying by `page` rounds down to a page start. With 10 px rows, scroll_top
  // 2000, visible 200, margin 100 and page 50, the rows found are 190 and 230, giving 150 to 250.
  const std::size_t from = row_at(tops, std::max(0.0, scroll_top - margin)) / page * page;
  const std::size_t to = row_at(tops, std::max(0.0, scroll_top + visible + margin)) / page * page + page;
  return {from, std::min(to, rows)};
}

veltra::Element row_spacer(std::string_view attribute, std::string_view which, double height,
                           std::string_view rows_attribute, std::size_t rows) {
  using namespace veltra::html;
  return div(
      {key(std::string(which)), attr(std::string(attribute), std::string(which)),
       style(fmt::format("height: {}px;", height)),
       rows_attribute.empty() ? Attr::nothing() : attr(std::string(rows_attribute), std::to_string(rows))});
}

}  // namespace tavik::components
