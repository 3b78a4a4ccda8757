#pragma once
// Which of the open chat's rows are in the page: a run of rows a few screens
// around the reader, never much more than kMaxWindowRows of them. The run is
// held by the local id of its newest row, so older pages merged above it
// and messages arriving below it leave it on the same rows; without that id
// it holds the newest `count` rows. Reaching either end of the run moves it
// a step that way: the rows past the far end leave the page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// Rows in the page when a chat opens, the most it holds after a move, and
// how far one move goes.
inline constexpr std::uint32_t kFirstWindowRows = 50;
// Rows Home draws first, newest last: more than its screen holds (a line is
// 70 px or more, the list about 750 px high). The rest of kFirstWindowRows
// come in the next batch, after the first paint, so the first batch builds
// only what the screen shows.
inline constexpr std::uint32_t kFirstScreenRows = 12;
inline constexpr std::uint32_t kMaxWindowRows = 300;
inline constexpr std::uint32_t kWindowStep = 50;
// Rows kept on each side of a message the list is opened on.
inline constexpr std::uint32_t kAroundTargetRows = 50;

struct RowWindow {
  std::uint32_t count = kFirstWindowRows;
  // The local id of the newest row shown; none: the list's newest row.
  std::optional<std::uint32_t> last = std::nullopt;
  bool operator==(const RowWindow&) const = default;
};

// Rows [begin, end) of a list, oldest first.
struct RowSpan {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t size() const { return end - begin; }
  bool contains(std::size_t i) const { return i >= begin && i < end; }
  bool operator==(const RowSpan&) const = default;
};

// `count` rows ending before `end` (at most n), as many as there are.
RowSpan span_of(std::size_t n, std::size_t end, std::size_t count);
// `step` more rows above, as many as there are; past kMaxWindowRows the
// newest rows leave.
RowSpan span_older(RowSpan shown, std::size_t step);
// `step` more rows below, as many as the list's `n` hold; past
// kMaxWindowRows the oldest rows leave.
RowSpan span_newer(RowSpan shown, std::size_t n, std::size_t step);
// The rows around row `index` of `n`: kAroundTargetRows each side.
RowSpan span_around(std::size_t n, std::size_t index);

// Where the window ends among `n` rows whose local ids `id_at` gives: after
// the row holding `last`, else (none, or a row gone) at n. Looked for from
// the newest row down.
template <typename IdAt>
std::size_t window_end(std::size_t n, const RowWindow& window, IdAt id_at) {
  if (!window.last) return n;
  for (std::size_t j = n; j > 0; --j) {
    if (id_at(j - 1) == *window.last) return j;
  }
  return n;
}

// The window's rows in `list`, and the window that shows `span` of it.
RowSpan span_in(const std::vector<wire::ChatMessage>& list, const RowWindow& window);
RowWindow window_showing(const std::vector<wire::ChatMessage>& list, RowSpan span);

}  // namespace tavik::chat_view
