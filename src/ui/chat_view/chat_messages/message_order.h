#pragma once
// The one order of every message list the chat view shows.

#include <algorithm>
#include <compare>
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

}  // namespace tavik::chat_view
