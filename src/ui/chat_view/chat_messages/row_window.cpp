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
  if (end < list.size() && end > 0) window.last = list[end - 1].id();
  return window;
}

}  // namespace tavik::chat_view
