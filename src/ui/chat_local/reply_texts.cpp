/*
 * Joins replies to the messages they quote in passes over the list: server ids to texts, then
 * pairs to local ids, then local ids to records. A reply whose target isn't in the list stays as
 * it is.
 */
#include "src/ui/chat_local/reply_texts.h"

#include <string>
#include <unordered_map>

namespace tavik::chat_local {

void fill_reply_texts(std::vector<wire::ChatMessage>& list, const ReplyPairs& pairs) {
  if (pairs.empty()) return;
  std::unordered_map<std::int64_t, const std::string*> texts;
  for (const auto& message : list) {
    // The map points at texts inside the list, so the list must not grow or shrink while it is in
    // use; for a repeated server id the first message wins.
    if (message.has_server_message_id()) texts.emplace(message.server_message_id(), &message.text());
  }
  std::unordered_map<std::uint32_t, std::string> replies;
  for (const auto& [local_id, reply_to] : pairs) {
    auto found = texts.find(reply_to);
    if (found != texts.end()) replies[local_id] = *found->second;
  }
  for (auto& message : list) {
    auto found = replies.find(message.id());
    if (found != replies.end()) message.set_reply_to(found->second);
  }
}

}  // namespace tavik::chat_local
