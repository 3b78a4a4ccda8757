/*
 * Copies the reactions out of a page of rows first and then applies them to the shared index in a
 * single change, so observers never meet a half-applied page.
 */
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
  // Changed in place: a copy of the whole index per page would cost more
  // than the page.
  REACTION_INDEX.change([&](ReactionIndex& index) {
    bool changed = false;
    for (auto& [message_id, reactions] : updates) {
      // Kept in a variable so that the lookup and a later insert share one key; it is moved from
      // only after the lookup missed.
      auto key = std::make_pair(chat_id, message_id);
      auto found = index.find(key);
      if (reactions.empty()) {
        if (found == index.end()) continue;
        index.erase(found);
      } else if (found == index.end()) {
        index.emplace(std::move(key), std::move(reactions));
      } else if (found->second != reactions) {
        found->second = std::move(reactions);
      } else {
        continue;
      }
      changed = true;
    }
    // True only if some entry was added, replaced or erased; a page fetched again unchanged gives
    // false.
    return changed;
  });
}

}  // namespace tavik::api
