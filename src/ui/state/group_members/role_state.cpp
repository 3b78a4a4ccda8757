/*
 * Loads and writes back the maps of roles, powers, colours and owners, and answers questions from
 * the signals that hold them. Several loaders drop entries with malformed keys or owners. Lookups
 * by member turn a user name into an account key through the cached member rows before building
 * the map key. Role writes through set_member_roles_local also maintain an in-memory write order,
 * which decides who is evicted when MEMBER_ROLES is full.
 */
#include "src/ui/state/group_members/role_state.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "client_store/typed_access.h"
#include "src/models/account_number.h"
#include "src/models/white_space.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/group_members/proto/group_roles.pb.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/vdom/global_state.h"

namespace tavik::group_members {

namespace {

constexpr std::string_view kSeparator = "::";

template <typename Map>
Map without_orphans(Map map) {
  std::erase_if(map, [](const auto& entry) { return !is_member_scoped_key(entry.first); });
  return map;
}

// The result points into the map, so it is good only until that entry is erased or the map is
// replaced.
template <typename V>
const V* find_in(const ByKey<V>& map, std::string_view key) {
  auto it = map.find(key);
  return it == map.end() ? nullptr : &it->second;
}

// Which member-role entry was written when: oldest first, indexed by key, so
// that a write moves its key to the end and the eviction takes the front,
// both without walking the queue.
struct WriteOrder {
  // The two maps mirror each other: turn_of["k"] == 5 goes with by_turn[5] == "k". Whatever
  // changes one must change the other. Turns only grow, so by_turn.begin() is the oldest write.
  std::map<std::uint64_t, std::string> by_turn;
  std::unordered_map<std::string, std::uint64_t> turn_of;
  std::uint64_t next_turn = 0;

  void forget(const std::string& key) {
    if (auto it = turn_of.find(key); it != turn_of.end()) {
      by_turn.erase(it->second);
      turn_of.erase(it);
    }
  }
  // Expects a key without a turn; call forget first, or its old turn stays in by_turn and the key
  // is evicted too early.
  void append(const std::string& key) {
    by_turn.emplace(next_turn, key);
    turn_of[key] = next_turn++;
  }
};

// Not stored. Keys loaded from the store get their turns from catch_up, during the first write
// that finds the counts apart.
veltra::GlobalState<WriteOrder> MEMBER_ROLES_WRITE_ORDER;

// Drops the keys the map no longer holds and appends, in the map's order,
// those it holds but the queue does not (loaded, or written elsewhere),
// leaving out `written`.
void catch_up(WriteOrder& order, const TextListMap& roles, const std::string& written) {
  // The predicate also removes the partner entry from turn_of, which is not the map being walked.
  std::erase_if(order.by_turn, [&](const auto& entry) {
    if (roles.contains(entry.second)) return false;
    order.turn_of.erase(entry.second);
    return true;
  });
  for (const auto& [key, list] : roles) {
    // `written` is left to the caller, which appends it last and so makes it the newest.
    if (key != written && !order.turn_of.contains(key)) order.append(key);
  }
}

}  // namespace

bool is_account_key(std::string_view text) { return models::account_number_from_key(text).has_value(); }

// Only the first separator counts: "g::tavikaccountid7" passes, "g::sam" fails, and
// "a::b::tavikaccountid7" is judged by "b::tavikaccountid7" and fails.
bool is_member_scoped_key(std::string_view key) {
  const auto at = key.find(kSeparator);
  return at != std::string_view::npos && is_account_key(key.substr(at + kSeparator.size()));
}

GroupRoleLists load_group_roles() {
  auto stored = app_client_store::get_value<stored::GroupRolesMap>(kGroupRolesKey);
  GroupRoleLists out;
  if (!stored) return out;
  for (const auto& [group, list] : stored->entries()) {
    // Creates the entry even for an empty list, so a group stored without roles comes back as a
    // group without roles.
    auto& roles = out[group];
    for (const wire::RoleMeta& r : list.values()) roles.push_back({r.name(), r.hoist(), r.position()});
  }
  return out;
}

void store_group_roles(const GroupRoleLists& roles) {
  // Built from nothing on each save, so groups missing from `roles` also vanish from the store.
  stored::GroupRolesMap value;
  for (const auto& [group, list] : roles) {
    auto& entry = (*value.mutable_entries())[group];
    for (const RoleMeta& r : list) {
      wire::RoleMeta* meta = entry.add_values();
      meta->set_name(r.name);
      meta->set_hoist(r.hoist);
      meta->set_position(r.position);
    }
  }
  app_client_store::set_value(kGroupRolesKey, value);
}

TextListMap load_member_roles() {
  // Orphans go before the cut, so they take up none of the places. The cut follows key order, in
  // which "g::tavikaccountid10" comes before "g::tavikaccountid2"; it says nothing about age.
  TextListMap all = without_orphans(local_store::load_text_list_map(kMemberRolesKey));
  if (all.size() > kMaxMemberRoleEntries) {
    all.erase(std::next(all.begin(), static_cast<std::ptrdiff_t>(kMaxMemberRoleEntries)), all.end());
  }
  return all;
}
void store_member_roles(const TextListMap& roles) {
  local_store::store_text_list_map(kMemberRolesKey, roles);
}

TextListMap load_member_powers() {
  return without_orphans(local_store::load_text_list_map(kMemberPowersKey));
}
void store_member_powers(const TextListMap& powers) {
  local_store::store_text_list_map(kMemberPowersKey, powers);
}

TextMap load_member_name_colors() {
  return without_orphans(local_store::load_text_map(kMemberNameColorsKey));
}
void store_member_name_colors(const TextMap& colors) {
  local_store::store_text_map(kMemberNameColorsKey, colors);
}

TextMap load_role_renames() { return local_store::load_text_map(kRoleRenamesKey); }
void store_role_renames(const TextMap& renames) { local_store::store_text_map(kRoleRenamesKey, renames); }

TextListMap load_group_owners() {
  TextListMap all = local_store::load_text_list_map(kGroupOwnersKey);
  for (auto it = all.begin(); it != all.end();) {
    std::erase_if(it->second, [](const std::string& owner) { return !is_account_key(owner); });
    // Erasing yields the next iterator, so the loop header must not advance. {"sam",
    // "tavikaccountid4"} keeps its second owner; {"sam"} alone loses the whole group.
    it = it->second.empty() ? all.erase(it) : std::next(it);
  }
  return all;
}
void store_group_owners(const TextListMap& owners) {
  local_store::store_text_list_map(kGroupOwnersKey, owners);
}

TextMap load_group_owner_id() {
  TextMap all = local_store::load_text_map(kGroupOwnerIdKey);
  std::erase_if(all, [](const auto& entry) { return !is_account_key(entry.second); });
  return all;
}
void store_group_owner_id(const TextMap& owner_ids) {
  local_store::store_text_map(kGroupOwnerIdKey, owner_ids);
}

// These savers set each signal to the value it already holds, since setting is what runs the
// storer.
void save_group_roles() { GROUP_ROLES.set(GROUP_ROLES.peek()); }
void save_member_roles() { MEMBER_ROLES.set(MEMBER_ROLES.peek()); }
void save_member_powers() { MEMBER_POWERS.set(MEMBER_POWERS.peek()); }
void save_member_name_colors() { MEMBER_NAME_COLORS.set(MEMBER_NAME_COLORS.peek()); }
void save_role_renames() { ROLE_RENAMES.set(ROLE_RENAMES.peek()); }
void save_group_owners() { GROUP_OWNERS.set(GROUP_OWNERS.peek()); }
void save_group_owner_id() { GROUP_OWNER_ID.set(GROUP_OWNER_ID.peek()); }

std::string group_scoped_key(std::string_view group_id, std::string_view x) {
  std::string key;
  key.reserve(group_id.size() + kSeparator.size() + x.size());
  key.append(group_id).append(kSeparator).append(x);
  return key;
}

std::string member_scope_key(std::string_view group_id, std::string_view member) {
  return group_scoped_key(group_id, canonical_member_key(group_id, member));
}

// A name that cannot be resolved gives a key such as "g::kim". The loaders of member-scoped maps
// drop such keys, so a lookup with it finds nothing they loaded.
std::string canonical_member_key(std::string_view group_id, std::string_view member) {
  if (is_account_key(member)) return std::string(member);
  if (auto resolved = resolve_member_identity(group_id, member)) return std::move(*resolved);
  return std::string(member);
}

std::optional<std::string> resolve_member_identity(std::string_view group_id, std::string_view member) {
  if (is_account_key(member)) return std::string(member);
  if (member.empty()) return std::nullopt;
  // Uses read, so an effect asking for a name that is unknown now is subscribed to the member rows
  // and can run again when they arrive.
  const auto* members = find_in(GROUP_MEMBERS.read(), group_id);
  if (members == nullptr) return std::nullopt;
  for (const GroupMember& m : *members) {
    // A row with the right name but no account id is passed over, as a later row may carry the id.
    if (m.username == member && !m.tavikaccountid.empty()) return m.tavikaccountid;
  }
  return std::nullopt;
}

bool is_agreed_role(std::string_view role) { return role == kAgreedRole; }

std::string role_display_name(std::string_view group_id, std::string_view role) {
  // Asked before the prefix test, so a rename also applies to built-in names, and to custom roles
  // the group does not list.
  if (const auto* renamed = find_in(ROLE_RENAMES.read(), group_scoped_key(group_id, role))) return *renamed;
  if (!role.starts_with("r-")) return std::string(role);
  if (const auto* roles = find_in(GROUP_ROLES.read(), group_id)) {
    auto meta = std::ranges::find(*roles, role, &RoleMeta::name);
    if (meta != roles->end()) return "Role " + std::to_string(meta->position);
  }
  return "Role";
}

std::vector<RoleMeta> roles_of_group(std::string_view group_id) {
  std::vector<RoleMeta> builtin{{std::string(kMemberRole), false, 1}};
  const auto* roles = find_in(GROUP_ROLES.read(), group_id);
  if (roles == nullptr || roles->empty()) return builtin;
  // A list that has its own Member is returned as it stands, so callers cannot count on Member
  // being first or at position 1.
  if (std::ranges::find(*roles, kMemberRole, &RoleMeta::name) != roles->end()) return *roles;
  builtin.insert(builtin.end(), roles->begin(), roles->end());
  return builtin;
}

std::vector<std::string> group_role_names(std::string_view group_id) {
  std::vector<std::string> names;
  // roles_of_group returns a copy that lives until the loop ends, so moving the names out leaves
  // GROUP_ROLES intact.
  for (RoleMeta& r : roles_of_group(group_id)) names.push_back(std::move(r.name));
  return names;
}

std::string member_name_color(std::string_view group_id, std::string_view member) {
  if (const auto* color = find_in(MEMBER_NAME_COLORS.read(), member_scope_key(group_id, member))) {
    const std::string_view trimmed = models::trim_white_space(*color);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  return std::string(kDefaultNameColor);
}

// Either source is enough: the recorded owner is asked first, the owners list only when that does
// not match. A user name is refused, not resolved.
bool is_group_owner(std::string_view account_id, std::string_view group_id) {
  if (group_id.empty() || !is_account_key(account_id)) return false;
  if (const auto* owner = find_in(GROUP_OWNER_ID.read(), group_id);
      owner != nullptr && *owner == account_id) {
    return true;
  }
  const auto* owners = find_in(GROUP_OWNERS.read(), group_id);
  return owners != nullptr && std::ranges::find(*owners, account_id) != owners->end();
}

bool has_agreed_in_group(std::string_view group_id) {
  // With no known account the key becomes "g::", which the loader drops and set_member_roles_local
  // refuses to write.
  const std::string key = member_scope_key(group_id, identity::known_account_id().value_or(""));
  const auto* roles = find_in(MEMBER_ROLES.read(), key);
  return roles != nullptr && std::ranges::any_of(*roles, is_agreed_role);
}

void set_member_roles_local(std::string_view group_id, std::string_view account_id,
                            std::vector<std::string> roles) {
  // is_account_key accepts surrounding white space, so without this trim the spaces would end up
  // in the key.
  const std::string_view account = models::trim_white_space(account_id);
  if (group_id.empty() || !is_account_key(account)) return;
  // unique removes only neighbouring repeats, hence the sort: {"Mod", "Agreed", "Mod"} becomes
  // {"Agreed", "Mod"}.
  std::ranges::sort(roles);
  roles.erase(std::unique(roles.begin(), roles.end()), roles.end());
  const std::string key = group_scoped_key(group_id, account);
  WriteOrder& order = *MEMBER_ROLES_WRITE_ORDER;
  MEMBER_ROLES.change([&](TextListMap& all) {
    all.insert_or_assign(key, std::move(roles));
    order.forget(key);
    // With the key forgotten, the queue should hold one entry fewer than the map. After a load of
    // 2048 members it may hold none: 0 + 1 differs from 2049, so catch_up queues the other 2048.
    // While the counts agree, the walk over the whole map is skipped.
    if (order.turn_of.size() + 1 != all.size()) catch_up(order, all, key);
    order.append(key);
    // The key just written is at the end of the queue; stopping at one entry keeps it from being
    // evicted.
    while (all.size() > kMaxMemberRoleEntries && order.by_turn.size() > 1) {
      auto oldest = order.by_turn.begin();
      all.erase(oldest->second);
      order.turn_of.erase(oldest->second);
      // Must come last, because the two erases above read the key stored in this entry.
      order.by_turn.erase(oldest);
    }
    // Reports a change even for equal roles.
    return true;
  });
}

void record_group_owner_id(std::string_view group_id, std::string_view account_id) {
  const std::string_view account = models::trim_white_space(account_id);
  if (group_id.empty() || !is_account_key(account)) return;
  // Repeating the recorded owner ends here, before with_mut, so nothing is saved again.
  if (const auto* owner = find_in(GROUP_OWNER_ID.peek(), group_id); owner != nullptr && *owner == account)
    return;
  GROUP_OWNER_ID.with_mut(
      [&](TextMap& all) { all.insert_or_assign(std::string(group_id), std::string(account)); });
}

}  // namespace tavik::group_members
