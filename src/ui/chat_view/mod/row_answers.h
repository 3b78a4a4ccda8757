#pragma once
// The chat view's side of its message rows' controls: a chip toggles the
// user's reaction, the add-reaction button opens the emoji sheet to react to
// the message with any emoji, a group member's name is mentioned in the
// composer, a jump opens the target's chat and a sender card opens the
// sender's contact card. Main thread only.

#include <cstdint>
#include <string_view>

#include "src/ui/chat_view/message_row/message_row.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/chat_view/mod/chat_view_state.h"

namespace tavik::chat_view {

message_row::RowActions row_actions(const ChatViewProps& p, const ChatViewState& s);

// The group member's label appended to the composer as "@{label} ", the
// composer focused; nothing when the group has no label for the account.
void mention_member(const ChatViewState& s, std::string_view group_id, std::string_view account_id);

// A search hit picked in the info panel (`target` its server id, else its
// local id): in the open chat the list is brought to it; in another of the
// group's channels the jump opens that channel at it.
void open_search_hit(const ChatViewState& s, std::string_view chat_id, std::string_view hit_chat,
                     std::uint64_t target);

// Answers the rows' jump target (the listed chat is opened, the target
// cleared) and sender card (the contact card is opened, the card cleared).
void use_row_answers(const ChatViewProps& p, const ChatViewState& s);

}  // namespace tavik::chat_view
