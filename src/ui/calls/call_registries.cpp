/*
 * Updates the two call registries, peeking first and writing only when something would change, so
 * that readers are not woken for nothing. An id marked as ended is refused by remember_group_call,
 * so a late report cannot bring a finished call back.
 */
#include "src/ui/calls/call_registries.h"

#include <algorithm>

namespace tavik::calls {

void mark_calls_ended(const std::vector<std::string>& call_ids) {
  if (call_ids.empty()) return;
  // An entry is chat id to call id, so the match is on the value and one ended call can clear
  // several chats.
  const auto finished = [&](const auto& entry) {
    return std::ranges::find(call_ids, entry.second) != call_ids.end();
  };
  if (std::ranges::any_of(ACTIVE_GROUP_CALLS.peek(), finished))
    ACTIVE_GROUP_CALLS.with_mut([&](auto& calls) { std::erase_if(calls, finished); });
  const auto& ended = ENDED_CALL_IDS.peek();
  if (std::ranges::all_of(call_ids, [&](const std::string& id) { return ended.contains(id); })) return;
  ENDED_CALL_IDS.with_mut([&](auto& ids) { ids.insert(call_ids.begin(), call_ids.end()); });
}

void remember_group_call(std::string_view chat_id, std::string_view call_id) {
  if (chat_id.empty() || call_id.empty() || ENDED_CALL_IDS.peek().contains(call_id)) return;
  const auto& calls = ACTIVE_GROUP_CALLS.peek();
  if (auto found = calls.find(chat_id); found != calls.end() && found->second == call_id) return;
  ACTIVE_GROUP_CALLS.with_mut([&](auto& map) { map[std::string(chat_id)] = std::string(call_id); });
}

void forget_group_call(std::string_view chat_id) {
  if (!ACTIVE_GROUP_CALLS.peek().contains(chat_id)) return;
  // Erasing end() is undefined; the contains test above ensures that find succeeds.
  ACTIVE_GROUP_CALLS.with_mut([&](auto& map) { map.erase(map.find(chat_id)); });
}

}  // namespace tavik::calls
