#pragma once
// The open chat's message list: the list its view shows (CHAT_MESSAGES), the
// one order of every message list the chat view shows, the window of rows
// the page holds, and a GIF the composer holds until it is sent. Main thread
// only.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "src/ui/chat_local/shared_messages/shared_messages.h"
#include "veltra/vdom/global_signal.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

// The messages of the open chat as its view shows them. In memory only.
// No equality on purpose: every write notifies, so writing the list back
// re-renders the open chat after its stored list changed. The messages are
// shared with the chat's cached list until either side changes them.
struct ChatMessageList {
  chat_local::SharedMessages items;
};

namespace detail {
inline ChatMessageList no_chat_messages() { return {}; }
}  // namespace detail

inline veltra::GlobalSignal<ChatMessageList> CHAT_MESSAGES{detail::no_chat_messages};

// The one order of every message list the chat view shows.
//
// The tie-break of equal send times: server ids when both have one (smaller
// first), else local ids.
inline std::strong_ordering message_order(const wire::ChatMessage& a, const wire::ChatMessage& b) {
  if (a.has_server_message_id() && b.has_server_message_id())
    return a.server_message_id() <=> b.server_message_id();
  return a.id() <=> b.id();
}

// Whether `a` goes before `b`: the earlier sent_at_ts, then message_order.
inline bool message_before(const wire::ChatMessage& a, const wire::ChatMessage& b) {
  if (a.sent_at_ts() != b.sent_at_ts()) return a.sent_at_ts() < b.sent_at_ts();
  return message_order(a, b) < 0;
}

// Stable ascending sort by message_before: every message list of the screen
// is ordered by this. A list already in order is left as it is without
// moving a message (a stable sort would not change it either), which is the
// usual case: a stored list, or one with a newer message at its end.
inline void sort_messages(std::vector<wire::ChatMessage>& messages) {
  if (std::is_sorted(messages.begin(), messages.end(), message_before)) return;
  std::stable_sort(messages.begin(), messages.end(), message_before);
}

// sort_messages for a list whose first `sorted` messages were in order before
// the rest was appended (a page of history): the appended messages are
// sorted on their own and merged in, which moves each message about once
// where sorting the whole list again moves it many times. The order is
// sort_messages's, equal records included; a first part out of order is
// sorted whole.
inline void sort_appended_messages(std::vector<wire::ChatMessage>& messages, std::size_t sorted) {
  const auto appended = messages.begin() + static_cast<std::ptrdiff_t>(std::min(sorted, messages.size()));
  if (!std::is_sorted(messages.begin(), appended, message_before)) return sort_messages(messages);
  std::stable_sort(appended, messages.end(), message_before);
  std::inplace_merge(messages.begin(), appended, messages.end(), message_before);
}

// Which of the open chat's rows are in the page: a run of rows a few screens
// around the reader, never much more than kMaxWindowRows of them. The run is
// held by the local id of its newest row, so older pages merged above it
// and messages arriving below it leave it on the same rows; without that id
// it holds the newest `count` rows. Reaching either end of the run moves it
// a step that way: the rows past the far end leave the page.
//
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

// Where the reader is moves the window too. While they read the newest rows
// it follows them, the oldest leaving the top however many arrive. A reader
// who left the newest rows keeps the rows they see: the window, whose top
// row was at index `top` of `list` before messages arrived, takes them in
// below without moving its top while it holds fewer than kMaxWindowRows
// rows; then its oldest rows leave (the page keeps the reader's row where it
// is), but never the row at the top of the reader's view (`reader`, its
// index; none: unknown) nor the kRowsAboveReader rows above it. Held there, it
// stops short of the newest rows until the reader comes down.
inline constexpr std::size_t kRowsAboveReader = 10;
RowWindow window_kept_for_reader(const std::vector<wire::ChatMessage>& list, std::size_t top,
                                 std::optional<std::size_t> reader);

// A GIF the user chose in the picker, waiting to be sent with the composer's
// text as its caption.
struct GifSelection {
  std::string title;
  std::string url;                 // the media address
  std::vector<std::string> texts;  // the GIF's own texts (tags, captions)
  // Where it came from: the provider's key of the GIF ("klipy-" + its id)
  // and the provider's name ("KLIPY"); the message body does not carry them.
  std::string key = {};
  std::string provider = {};
  bool operator==(const GifSelection&) const = default;
};

}  // namespace tavik::chat_view
