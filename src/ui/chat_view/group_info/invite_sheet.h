#pragma once
// The invite sheet: the user's friends (a friend already in the group
// greyed, "In group"), and the group link with "Copy link" while the link
// is on. Shown while the view's invite group is set. Main thread only.

#include <string>
#include <string_view>
#include <vector>

#include "src/ui/chat_view/group_info/group_info.h"
#include "veltra/vdom/element.h"

namespace tavik::chat_view::group_info {

struct InviteFriend {
  std::string account_id;
  std::string name;
  bool in_group = false;
  bool operator==(const InviteFriend&) const = default;
};

// The friends whose ids parse as account ids, in id order, each with its
// name and whether the group lists it as a member.
std::vector<InviteFriend> invite_friends(const std::string& group_id);

// The sheet (group_info.h opens it): shut by the backdrop and "Close"; a
// friend's row adds the friend unless already a member; "Copy link" shuts
// the sheet, copies the link and shows "Copied!" for a moment.
void on_invite_close(const GroupInfoState& s);
void on_invite_row(std::string_view group_id, std::string_view account_id, std::string_view display_name,
                   bool in_group);
void on_invite_copy_link(const GroupInfoChat& c, const GroupInfoState& s, std::string_view group_id);

}  // namespace tavik::chat_view::group_info
