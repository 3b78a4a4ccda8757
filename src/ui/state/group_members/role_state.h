#pragma once
// Roles and powers in groups as this device knows them: each group's custom
// roles and role display names, each member's roles, powers and name colour,
// and each group's owners. Seven stored signals, each read from its key on
// first use and after the sign-out reset (absent or undecodable: empty);
// each saver writes the whole map back. Written by the role sync, the
// group configuration and the role picker. Main thread only.
//
// Member-scoped keys are group id + "::" + a canonical account key
// ("tavikaccountid" and a positive number); a stored key whose part after
// its first "::" is anything else is an orphan, dropped when the maps load
// and never written. Roles compare byte for byte here.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client_store/stored_signal.h"
#include "src/ui/local_store/text_maps.h"

namespace tavik::group_members {

template <typename V>
using ByKey = std::map<std::string, V, std::less<>>;
using local_store::TextListMap;
using local_store::TextMap;

inline constexpr std::string_view kGroupRolesKey = "app.chat.group_roles";
inline constexpr std::string_view kMemberRolesKey = "app.chat.member_roles";
inline constexpr std::string_view kMemberPowersKey = "app.chat.member_powers";
inline constexpr std::string_view kMemberNameColorsKey = "app.chat.member_name_colors";
inline constexpr std::string_view kRoleRenamesKey = "app.chat.role_renames";
inline constexpr std::string_view kGroupOwnersKey = "app.chat.group_owners";
inline constexpr std::string_view kGroupOwnerIdKey = "app.chat.group_owner_id";

// MEMBER_ROLES holds at most this many members.
inline constexpr std::size_t kMaxMemberRoleEntries = 2048;

inline constexpr std::string_view kMemberRole = "Member";
inline constexpr std::string_view kAgreedRole = "Agreed";
inline constexpr std::string_view kDefaultNameColor = "#FFFFFF";

struct RoleMeta {
  std::string name;  // the role id; a custom role's begins with "r-"
  bool hoist = false;
  std::int32_t position = 0;
  bool operator==(const RoleMeta&) const = default;
};
using GroupRoleLists = ByKey<std::vector<RoleMeta>>;

GroupRoleLists load_group_roles();
void store_group_roles(const GroupRoleLists& roles);
// At most kMaxMemberRoleEntries, the first in key order.
TextListMap load_member_roles();
void store_member_roles(const TextListMap& roles);
TextListMap load_member_powers();
void store_member_powers(const TextListMap& powers);
TextMap load_member_name_colors();
void store_member_name_colors(const TextMap& colors);
TextMap load_role_renames();
void store_role_renames(const TextMap& renames);
// Only canonical account keys; a group left with none is dropped.
TextListMap load_group_owners();
void store_group_owners(const TextListMap& owners);
// Only entries whose value is a canonical account key.
TextMap load_group_owner_id();
void store_group_owner_id(const TextMap& owner_ids);

// Group id -> its custom roles, in the order received or written.
inline app_client_store::StoredSignal<GroupRoleLists> GROUP_ROLES{load_group_roles, store_group_roles};
// Member-scoped key -> the member's role ids.
inline app_client_store::StoredSignal<TextListMap> MEMBER_ROLES{load_member_roles, store_member_roles,
                                                                kMemberRolesKey};
// Member-scoped key -> the labels of the member's powers.
inline app_client_store::StoredSignal<TextListMap> MEMBER_POWERS{load_member_powers, store_member_powers};
// Member-scoped key -> the member's name colour ("#RRGGBB").
inline app_client_store::StoredSignal<TextMap> MEMBER_NAME_COLORS{load_member_name_colors,
                                                                  store_member_name_colors};
// Group id + "::" + role id -> the role's display name.
inline app_client_store::StoredSignal<TextMap> ROLE_RENAMES{load_role_renames, store_role_renames};
// Group id -> its owners' account keys.
inline app_client_store::StoredSignal<TextListMap> GROUP_OWNERS{load_group_owners, store_group_owners};
// Group id -> its recorded owner's account key.
inline app_client_store::StoredSignal<TextMap> GROUP_OWNER_ID{load_group_owner_id, store_group_owner_id};

// Write each signal's present value under its key.
void save_group_roles();
void save_member_roles();
void save_member_powers();
void save_member_name_colors();
void save_role_renames();
void save_group_owners();
void save_group_owner_id();

// Whether the text, trimmed, is "tavikaccountid" and a positive number.
bool is_account_key(std::string_view text);
// Whether the part after the key's first "::" is an account key.
bool is_member_scoped_key(std::string_view key);

// group id + "::" + x.
std::string group_scoped_key(std::string_view group_id, std::string_view x);
// group id + "::" + canonical_member_key(group id, member).
std::string member_scope_key(std::string_view group_id, std::string_view member);
// The member reference unchanged when it is an account key; else the account
// key its user name resolves to; else unchanged (an orphan).
std::string canonical_member_key(std::string_view group_id, std::string_view member);
// The reference when it is an account key; else the account of the group's
// first cached member with exactly that user name and an account id.
std::optional<std::string> resolve_member_identity(std::string_view group_id, std::string_view member);

// The role is "Agreed", exactly.
bool is_agreed_role(std::string_view role);
// The group's rename of the role; else "Role N" (its position) for a custom
// role of the group, "Role" for one the group does not list; else the id.
std::string role_display_name(std::string_view group_id, std::string_view role);
// The group's custom roles with the built-in "Member" (position 1) first
// unless the group lists one itself.
std::vector<RoleMeta> roles_of_group(std::string_view group_id);
std::vector<std::string> group_role_names(std::string_view group_id);
// The member's colour, trimmed; "#FFFFFF" when none or blank.
std::string member_name_color(std::string_view group_id, std::string_view member);

// The account (an account key) is the group's recorded owner or among its
// owners. False for an empty group.
bool is_group_owner(std::string_view account_id, std::string_view group_id);
// The signed-in account holds "Agreed" in the group.
bool has_agreed_in_group(std::string_view group_id);

// Replaces the member's roles (sorted, no repeats) and saves. Nothing for an
// empty group or a member that is not an account key. Past
// kMaxMemberRoleEntries members, the one written longest ago goes; never the
// one just written.
void set_member_roles_local(std::string_view group_id, std::string_view account_id,
                            std::vector<std::string> roles);

// Records the account as the group's owner and saves when that changes;
// nothing for an empty group or a member that is not an account key.
void record_group_owner_id(std::string_view group_id, std::string_view account_id);

}  // namespace tavik::group_members
