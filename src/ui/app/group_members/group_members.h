#pragma once
// What this client knows of each group's members and owners, in memory:
// filled by the members paging, the role sync and the group configuration;
// empty at launch and after sign-out. Main thread only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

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

template <typename V>
using ByKey = std::map<std::string, V, std::less<>>;

namespace detail {
template <typename V>
ByKey<V> none() {
  return {};
}
}  // namespace detail

// Group id -> the group's member rows, no account twice.
inline veltra::GlobalSignal<ByKey<std::vector<GroupMember>>> GROUP_MEMBERS{
    detail::none<std::vector<GroupMember>>};
// Group id + "::" + account id -> the member's role ids.
inline veltra::GlobalSignal<ByKey<std::vector<std::string>>> MEMBER_ROLES{
    detail::none<std::vector<std::string>>};
// Group id -> the group's owner account ids.
inline veltra::GlobalSignal<ByKey<std::vector<std::string>>> GROUP_OWNERS{
    detail::none<std::vector<std::string>>};
// Group id -> the group's recorded owner account id.
inline veltra::GlobalSignal<ByKey<std::string>> GROUP_OWNER_ID{detail::none<std::string>};

}  // namespace tavik::group_members

namespace tavik::group_members {

// Group id + "::" + account id: the key of a member's entries.
std::string member_scope_key(std::string_view group_id, std::string_view account_id);

// Replaces the member's role set, sorted and without repeats. Nothing is
// written for an empty group or an account id that is not canonical.
void set_member_roles_local(std::string_view group_id, std::string_view account_id,
                            std::vector<std::string> roles);

// Records the account as the group's owner; ignored for an empty group or a
// non-canonical account id.
void record_group_owner_id(std::string_view group_id, std::string_view account_id);

// Whether the account is among the group's member rows known here.
bool is_group_member_cached(std::string_view group_id, std::string_view account_id);

// Whether the account owns the group: its recorded owner, or among the
// group's owners.
bool is_group_owner(std::string_view account_id, std::string_view group_id);

}  // namespace tavik::group_members
