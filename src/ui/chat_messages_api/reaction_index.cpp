#include "src/ui/chat_messages_api/reaction_index.h"

namespace tavik::api {

void index_row_reactions(const std::string& chat_id, const std::vector<wire::MessageRow>& rows) {
  if (chat_id.empty() || rows.empty()) return;
  std::vector<std::pair<std::int64_t, ReactionMap>> updates;
  for (const wire::MessageRow& row : rows) {
    if (row.message_id() <= 0) continue;
    ReactionMap reactions;
    for (const auto& [emoji, users] : row.reactions()) {
      reactions[emoji].assign(users.tavikaccountid().begin(), users.tavikaccountid().end());
    }
    updates.emplace_back(row.message_id(), std::move(reactions));
  }
  if (updates.empty()) return;
  REACTION_INDEX.with_mut([&](ReactionIndex& index) {
    for (auto& [message_id, reactions] : updates) {
      auto key = std::make_pair(chat_id, message_id);
      if (reactions.empty()) {
        index.erase(key);
      } else {
        index[std::move(key)] = std::move(reactions);
      }
    }
  });
}

}  // namespace tavik::api
