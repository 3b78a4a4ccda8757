/*
 * Carries the user's reactions between MY_REACTIONS and its stored list, one entry per reaction.
 */
#include "src/ui/app/user_content/my_reactions.h"

#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/chat_records.pb.h"

namespace tavik::user_content {

MyReactions init_my_reactions_signal() {
  MyReactions reactions;
  const auto stored = app_client_store::get_value<store::MyReactionsList>(kMyReactionsKey);
  if (!stored) return reactions;
  for (const auto& entry : stored->entries())
    reactions.insert({entry.chat_id(), entry.msg_id(), entry.emoji()});
  return reactions;
}

// Rewrites the whole list from the signal, so a change must be set there first, and a reaction
// removed there also leaves the store.
void save_my_reactions() {
  store::MyReactionsList record;
  for (const MyReaction& reaction : MY_REACTIONS.peek()) {
    auto* entry = record.add_entries();
    entry->set_chat_id(reaction.chat_id);
    entry->set_msg_id(reaction.msg_id);
    entry->set_emoji(reaction.emoji);
  }
  // With no reactions this stores an empty list, which loads the same as an absent key.
  app_client_store::set_value(kMyReactionsKey, record);
}

}  // namespace tavik::user_content
