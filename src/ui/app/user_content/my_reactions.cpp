#include "src/ui/app/user_content/my_reactions.h"

#include "client_store/typed_access.h"
#include "src/ui/app/user_content/proto/user_content.pb.h"

namespace tavik::user_content {

MyReactions init_my_reactions_signal() {
  MyReactions reactions;
  // The typed read logs an undecodable value with its key.
  auto stored = app_client_store::get_value<MyReactionsList>(kMyReactionsKey);
  if (!stored) return reactions;
  for (const MyReactionEntry& entry : stored->entries())
    reactions.insert({.chat_id = entry.chat_id(), .msg_id = entry.msg_id(), .emoji = entry.emoji()});
  return reactions;
}

void save_my_reactions(const MyReactions& reactions) {
  MyReactionsList list;
  list.mutable_entries()->Reserve(static_cast<int>(reactions.size()));
  for (const MyReaction& reaction : reactions) {
    MyReactionEntry* entry = list.add_entries();
    entry->set_chat_id(reaction.chat_id);
    entry->set_msg_id(reaction.msg_id);
    entry->set_emoji(reaction.emoji);
  }
  app_client_store::set_value(kMyReactionsKey, list);
}

}  // namespace tavik::user_content
