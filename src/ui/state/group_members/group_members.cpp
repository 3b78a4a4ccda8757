/*
 * Searches and renames the member rows cached in GROUP_MEMBERS; a group without cached rows simply
 * has no match, so a false answer does not prove that the account is no member.
 */
#include "src/ui/state/group_members/group_members.h"

namespace tavik::group_members {

bool is_group_member_cached(std::string_view group_id, std::string_view account_id) {
  if (group_id.empty() || account_id.empty()) return false;
  const auto& members = GROUP_MEMBERS.peek();
  const auto it = members.find(group_id);
  if (it == members.end()) return false;
  for (const auto& m : it->second) {
    if (m.tavikaccountid == account_id) return true;
  }
  return false;
}

void rename_member_rows(std::string_view account_id, std::string_view display_name) {
  if (account_id.empty()) return;
  GROUP_MEMBERS.change([&](ByKey<std::vector<GroupMember>>& groups) {
    bool changed = false;
    for (auto& [group, rows] : groups) {
      for (GroupMember& row : rows) {
        if (row.tavikaccountid != account_id || row.display_name == display_name) continue;
        row.display_name = std::string(display_name);
        changed = true;
      }
    }
    // Tells change whether subscribers need to hear of it; rows that already show the name do not
    // count.
    return changed;
  });
}

}  // namespace tavik::group_members
