#pragma once
// The reactions sheet: who reacted to one message, one tab per emoji. The
// groups come from the shared reaction-users map on every render, so a
// reaction added or taken back elsewhere changes the tabs at once; the
// user's own reaction shows as "__self__". Main thread only.

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_messages_api/reaction_index.h"
#include "src/ui/chat_view/message_menu/message_menu_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

inline constexpr std::string_view kSelfReactor = "__self__";

struct ReactionGroup {
  std::string emoji;
  std::vector<std::string> accounts;  // sorted, each once; kSelfReactor for the user
  bool operator==(const ReactionGroup&) const = default;
};

// The message's indexed reactions by emoji (in emoji order), with the user's
// own account shown as kSelfReactor in each group of `own_emojis` (a group
// made for an own emoji the index lacks). Empty groups are left out.
std::vector<ReactionGroup> reaction_groups(const api::ReactionMap& indexed,
                                           const std::set<std::string>& own_emojis,
                                           std::string_view own_account);

// The tab shown: the chosen one, or the last group when fewer remain.
std::size_t shown_reaction_tab(std::uint32_t chosen, std::size_t group_count);

// "1 reaction", "3 reactions".
std::string reaction_count_label(std::size_t count);

// A row of the sheet: the sheet and the message menu close; an account (not
// the user's own row, not a text that is no account id) opens its card.
void on_reactor_row(const MessageMenuProps& p, const MessageMenuState& s, const std::string& account,
                    const std::string& name);

}  // namespace tavik::chat_view
