#pragma once
// The reactions at the foot of a full message row: one chip per emoji (its
// picture and how many accounts reacted, marked when one of them is the
// user), then the add-reaction button. The chips join the message's own
// reactions with the ones the service client learned since (a union:
// nothing is taken away). Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/state/user_content/my_reactions.h"
#include "veltra/vdom/callback.h"
#include "veltra/vdom/element.h"
#include "wire/proto/chat_messages.pb.h"

namespace tavik::chat_view::message_row {

struct ReactionChip {
  std::string emoji;
  std::uint32_t count = 0;  // distinct accounts
  bool mine = false;
  bool operator==(const ReactionChip&) const = default;
};

// The chips of a message in byte order of the emoji. `chat_id` is the row's
// chat as the row got it; `own_account` is empty when nobody is signed in.
// The pending reactions are found under the message's source (chat, message)
// when it has both, else under (`chat_id`, server id). A chip is mine when the
// message's own reactions list `own_account` for it, or when `mine` holds the
// emoji under the source, the server id or the local id. With
// `own_from_list` (a Home line, whose record carries no reactions) the
// user's own reactions in `mine` under the source or the server id count as
// the user's chips too.
std::vector<ReactionChip> merged_reaction_chips(const wire::ChatMessage& message, std::string_view chat_id,
                                                const api::ReactionIndex& pending,
                                                std::string_view own_account,
                                                const user_content::MyReactions& mine,
                                                bool own_from_list = false);

struct ReactionRowInput {
  std::vector<ReactionChip> chips;
  std::uint32_t local_id = 0;
  bool can_post = false;
  veltra::Callback<std::uint32_t, std::string> on_toggle;  // (local id, emoji)
  veltra::Callback<std::uint32_t> on_add;                  // the add-reaction button
};

// The chips and, where the user may post, the add-reaction button; nothing
// when there is no chip.
veltra::Element reaction_row(ReactionRowInput input);

}  // namespace tavik::chat_view::message_row
