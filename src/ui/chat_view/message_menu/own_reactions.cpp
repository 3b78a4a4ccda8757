/*
 * Asks two sources in turn: the message's chips first, then the user's own list when the chips
 * give no yes. The list is thus also what answers when no account is signed in.
 */
#include "src/ui/chat_view/message_menu/own_reactions.h"

#include <algorithm>
#include <cstdint>

#include "src/ui/state/identity/identity.h"
#include "src/ui/state/user_content/my_reactions.h"

namespace tavik::chat_view {

bool reaction_has_account(const google::protobuf::RepeatedPtrField<wire::ChatMessageReaction>& chips,
                          std::string_view emoji, std::string_view account_id) {
  // Finds the first chip with the emoji; a later one with the same emoji would not be looked at.
  auto chip = std::ranges::find(chips, emoji, &wire::ChatMessageReaction::emoji);
  return chip != chips.end() &&
         std::ranges::find(chip->tavikaccountid(), account_id) != chip->tavikaccountid().end();
}

bool user_reacted_with(std::string_view chat_id, const wire::ChatMessage& m, std::string_view emoji) {
  if (const auto account = identity::signed_in_account_id();
      account && reaction_has_account(m.reactions(), emoji, *account))
    return true;
  const std::string_view chat = m.source_chat_id().empty() ? chat_id : std::string_view(m.source_chat_id());
  // With local id 4, server id 90 and source id 80, the lookup uses 90. An id of zero or less
  // counts as absent.
  std::int64_t target = m.id();
  if (m.server_message_id() > 0) {
    target = m.server_message_id();
  } else if (m.source_message_id() > 0) {
    target = m.source_message_id();
  }
  // The list keeps message ids in 32 bits, as the user state carries them.
  const user_content::MyReactionKey key{chat, static_cast<std::int32_t>(target), emoji};
  return user_content::MY_REACTIONS.read().contains(key);
}

}  // namespace tavik::chat_view
