/*
 * Keeps the first chat recorded for a call, and marks calls ended before the open group calls
 * among them are dropped.
 */
#include "src/ui/calls/call_chats.h"

#include "src/ui/calls/open_group_calls.h"

namespace tavik::calls {

void remember_call_chat(std::string_view call_id, std::string_view chat_id) {
  auto& chats = *CALL_CHATS;
  if (chats.contains(call_id)) return;
  chats.emplace(std::string(call_id), std::string(chat_id));
}

void note_call_ended(const std::vector<std::string>& call_ids) {
  for (const auto& id : call_ids) ENDED_CALLS->insert(id);
  forget_finished_calls(call_ids);
}

}  // namespace tavik::calls
