/*
 * Turns a chat list and its small window record into the run of rows to draw, and moves that run
 * older, newer or around one row. A span holds indexes good for one list only, while a window
 * names its newest row by local id; span_in and window_showing convert between them. Requests past
 * either end are clamped, not refused.
 */
#include "src/ui/chat_view/chat_messages/chat_messages.h"

#include <algorithm>
#include <limits>

namespace tavik::chat_view {

RowSpan span_of(std::size_t n, std::size_t end, std::size_t count) {
  end = std::min(end, n);
  return {end - std::min(count, end), end};
}

RowSpan span_older(RowSpan shown, std::size_t step) {
  shown.begin -= std::min(step, shown.begin);
  shown.end = std::min<std::size_t>(shown.end, shown.begin + kMaxWindowRows);
  return shown;
}

RowSpan span_newer(RowSpan shown, std::size_t n, std::size_t step) {
  // Clamping the end to n first keeps the unsigned subtraction from wrapping when the list is now
  // shorter than the span. With n = 1000 and step 50, {0, 300} becomes {50, 350}.
  shown.end = std::min(n, shown.end + std::min(step, n - std::min(shown.end, n)));
  if (shown.end - std::min(shown.begin, shown.end) > kMaxWindowRows) shown.begin = shown.end - kMaxWindowRows;
  shown.begin = std::min(shown.begin, shown.end);
  return shown;
}

RowSpan span_around(std::size_t n, std::size_t index) {
  if (n == 0) return {};
  index = std::min(index, n - 1);
  return {index - std::min<std::size_t>(index, kAroundTargetRows),
          std::min<std::size_t>(n, index + 1 + kAroundTargetRows)};
}

RowSpan span_in(const std::vector<wire::ChatMessage>& list, const RowWindow& window) {
  const std::size_t end = window_end(list.size(), window, [&](std::size_t j) { return list[j].id(); });
  return span_of(list.size(), end, window.count);
}

RowWindow window_showing(const std::vector<wire::ChatMessage>& list, RowSpan span) {
  const std::size_t end = std::min(span.end, list.size());
  RowWindow window;
  window.count = static_cast<std::uint32_t>(
      std::min<std::size_t>(end - std::min(span.begin, end), std::numeric_limits<std::uint32_t>::max()));
  // A span that reaches the list's end stores no id, so the window then follows new arrivals.
  if (end < list.size() && end > 0) window.last = list[end - 1].id();
  return window;
}

RowWindow window_kept_for_reader(const std::vector<wire::ChatMessage>& list, std::size_t top,
                                 std::optional<std::size_t> reader) {
  const std::size_t n = list.size();
  top = std::min(top, n);
  const std::size_t newest_top = n - std::min<std::size_t>(n, kMaxWindowRows);
  std::size_t begin = newest_top;
  // The reader can only pull the start up from the newest full window, and `top` still limits how
  // far.
  if (reader) begin = std::min(begin, *reader - std::min(*reader, kRowsAboveReader));
  begin = std::max(top, begin);
  return window_showing(list, {begin, std::min(n, begin + kMaxWindowRows)});
}

}  // namespace tavik::chat_view
