#pragma once
// The one order of every message list the chat view shows.

#include <algorithm>
#include <compare>
#include <cstddef>
#include <vector>

#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view {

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

}  // namespace tavik::chat_view
