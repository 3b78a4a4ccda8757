/*
 * Keeps one open call id per chat in OPEN_GROUP_CALLS, and leaves the signal unwritten when an
 * update would change nothing.
 */
#include "src/ui/calls/open_group_calls.h"

#include <algorithm>

namespace tavik::calls {

void note_open_group_call(std::string_view chat_id, std::string_view call_id) {
  if (chat_id.empty() || call_id.empty()) return;
  const auto& calls = OPEN_GROUP_CALLS.peek();
  auto found = calls.find(std::string(chat_id));
  // Only the same id counts as held: with c1 stored, c2 goes on to replace it.
  if (found != calls.end() && found->second == call_id) return;
  OPEN_GROUP_CALLS.with_mut([&](auto& map) { map[std::string(chat_id)] = std::string(call_id); });
}

void forget_finished_calls(const std::vector<std::string>& call_ids) {
  if (call_ids.empty()) return;
  // Compares call ids, not chat ids, so every chat holding a finished call loses its entry.
  const auto finished = [&](const auto& entry) {
    return std::ranges::find(call_ids, entry.second) != call_ids.end();
  };
  if (std::ranges::none_of(OPEN_GROUP_CALLS.peek(), finished)) return;
  OPEN_GROUP_CALLS.with_mut([&](auto& map) { std::erase_if(map, finished); });
}

}  // namespace tavik::calls
