#pragma once
// What this client knows of each group's members, in memory: filled by the
// members paging; empty at launch and after sign-out. The members' roles,
// powers, colours and the groups' owners are kept in role_state.h. Main
// thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/state/group_members/role_state.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::group_members {

struct GroupMember {
  std::string tavikaccountid;
  std::string username;
  std::string display_name;
  std::string nickname;
  bool archived = false;
  bool operator==(const GroupMember&) const = default;
};

namespace detail {
inline ByKey<std::vector<GroupMember>> no_members() { return {}; }
}  // namespace detail

// Group id -> the group's member rows, no account twice.
inline veltra::GlobalSignal<ByKey<std::vector<GroupMember>>> GROUP_MEMBERS{detail::no_members};

// Whether the account is among the group's member rows known here.
bool is_group_member_cached(std::string_view group_id, std::string_view account_id);

// The account's member rows in every group take `display_name` (a rename of
// the own account shows in its groups without waiting for their member
// lists). Subscribers hear of it only when a row changed.
void rename_member_rows(std::string_view account_id, std::string_view display_name);

}  // namespace tavik::group_members
