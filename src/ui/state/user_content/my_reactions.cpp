/*
 * Converts the user's reactions between the signal's ordered set and the stored list, which is
 * written whole each time.
 */
#include "src/ui/state/user_content/my_reactions.h"

#include <utility>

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

namespace {

void save(const MyReactions& reactions) {
  store::MyReactionsList record;
  for (const MyReaction& reaction : reactions) {
    auto* entry = record.add_entries();
    entry->set_chat_id(reaction.chat_id);
    entry->set_msg_id(reaction.msg_id);
    entry->set_emoji(reaction.emoji);
  }
  app_client_store::set_value(kMyReactionsKey, record);
}

}  // namespace

void save_my_reactions() { save(MY_REACTIONS.peek()); }

void store_my_reactions(std::string_view chat_id, const std::map<std::uint64_t, std::string>& by_message) {
  MyReactions reactions = MY_REACTIONS.peek();
  // The chat's old entries go first, so a reaction the service no longer lists disappears. An
  // empty by_message therefore clears this chat and leaves the others alone.
  std::erase_if(reactions, [&](const MyReaction& r) { return r.chat_id == chat_id; });
  for (const auto& [id, emoji] : by_message)
    reactions.insert({std::string(chat_id), static_cast<std::int32_t>(id), emoji});
  // The save has to come before the set call, because the move there gives the contents of the
  // local set away.
  save(reactions);
  MY_REACTIONS.set(std::move(reactions));
}

}  // namespace tavik::user_content
