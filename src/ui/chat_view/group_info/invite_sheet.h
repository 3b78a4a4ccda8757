#pragma once
// The invite sheet: the user's friends (a friend already in the group
// greyed, "In group"), and the group link with "Copy link" while the link
// is on. Shown while the view's invite group is set. Main thread only.

#include <string>
#include <vector>

#include "src/ui/chat_view/mod/chat_view_state.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view {

struct InviteFriend {
  std::string account_id;
  std::string name;
  bool in_group = false;
  bool operator==(const InviteFriend&) const = default;
};

// The friends whose ids parse as account ids, in id order, each with its
// name and whether the group lists it as a member.
std::vector<InviteFriend> invite_friends(const std::string& group_id);

veltra::Element invite_sheet(const ChatViewState& s);

}  // namespace tavik::chat_view
