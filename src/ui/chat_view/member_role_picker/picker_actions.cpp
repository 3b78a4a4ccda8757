/*
 * Applies the picker's edits to shared signals keyed by group, or by group and member, and passes
 * the matching server work to session tasks or to a configuration push. Roles are stored and sent
 * by id, while their shown names come from a separate rename table, so numbering looks at the
 * names and toggling looks at the ids. Member role and name colour writes also carry a generation
 * number taken when the choice is made. Checks that can refuse a change run before the first
 * write, so a refusal leaves the signals as they were.
 */
#include "src/ui/chat_view/member_role_picker/picker_actions.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <utility>

#include "src/models/account_number.h"
#include "src/models/ascii_case.h"
#include "src/models/utf8.h"
#include "src/models/uuid_text.h"
#include "src/models/white_space.h"
#include "src/ui/groups_api/group_powers.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/member_sync.h"
#include "src/ui/state/role_sync/role_sync_launcher.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "veltra/spawn.h"

namespace tavik::chat_view::member_role_picker {

namespace gm = group_members;

namespace {

// Compared ignoring case with each trimmed role id in ensure_roles_on_open, so "mod" also counts
// as built in and is left out of the server request.
constexpr std::array<std::string_view, 5> kBuiltInRoles = {"Owner", "Mod", "Member", "Guest", "Agreed"};

// n when the text, trimmed, is "Role " followed by a number.
std::optional<int> role_number(std::string_view shown) {
  const std::string_view text = models::trim_white_space(shown);
  constexpr std::string_view kPrefix = "Role ";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  const std::string_view digits = text.substr(kPrefix.size());
  int n = 0;
  // The parse must use up the whole rest of the text: "Role 12" gives 12, while "Role 12b" stops
  // early and gives none. A number too large for int is reported as an error and gives none as
  // well.
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return n;
}

}  // namespace

std::vector<std::string> member_custom_roles(std::string_view group_id, std::string_view member) {
  std::set<std::string> roles;
  // read() subscribes the calling component, so a page that lists these roles redraws when they
  // change.
  const auto& all = gm::MEMBER_ROLES.read();
  if (const auto found = all.find(gm::member_scope_key(group_id, member)); found != all.end())
    for (const std::string& role : found->second)
      if (!gm::is_agreed_role(role)) roles.insert(role);
  return {roles.begin(), roles.end()};
}

void toggle_member_role(std::string_view group_id, std::string_view member, const std::string& role) {
  const std::string group(group_id);
  std::vector<std::string> roles;
  // peek() takes no subscription, as this runs for a click and not for a draw. The edit is made on
  // a copy and stored at the end.
  const auto& all = gm::MEMBER_ROLES.peek();
  if (const auto found = all.find(gm::member_scope_key(group, member)); found != all.end())
    roles = found->second;
  const auto held = std::ranges::find(roles, role);
  // Settled before the list is edited: push_back may invalidate held, and the flag is still needed
  // for the server write.
  const bool grant = held == roles.end();
  if (grant)
    roles.push_back(role);
  else
    roles.erase(held);

  if (!gm::is_agreed_role(role)) {
    const std::string label = gm::role_display_name(group, role);
    // The pending record is keyed by account, so it is made only when the member resolves to one.
    // The server write below starts either way, with the member as given.
    if (const auto account = gm::resolve_member_identity(group, member))
      role_sync::record_pending_role_change({group, *account, role}, grant);
    // The generation is counted per group, member and role, so toggling one role does not advance
    // the count of another.
    const std::uint64_t generation =
        role_sync::next_generation(role_sync::role_sync_generations(), {group, std::string(member), role});
    // Stays 0 when the group's list does not contain the role.
    std::int32_t position = 0;
    for (const gm::RoleMeta& meta : gm::roles_of_group(group))
      if (meta.name == role) position = meta.position;
    identity::spawn_for_session(role_sync::sync_member_roles_to_server({.group_id = group,
                                                                        .member = std::string(member),
                                                                        .role_id = role,
                                                                        .role_label = label,
                                                                        .grant = grant,
                                                                        .position = position,
                                                                        .generation = generation}));
  }
  // Comes last because it moves the list away, and held points into that list.
  gm::set_member_roles_local(group, member, std::move(roles));
}

int next_role_number(std::string_view group_id) {
  std::set<int> taken;
  // Shown names are read, not ids, so renaming "Role 2" to something else frees the number 2.
  for (const gm::RoleMeta& role : gm::roles_of_group(group_id))
    if (const auto n = role_number(gm::role_display_name(group_id, role.name))) taken.insert(*n);
  // Gaps are filled first: with 1, 2 and 4 taken the answer is 3, and with none taken it is 1.
  int n = 1;
  while (taken.contains(n)) ++n;
  return n;
}

std::optional<std::string> add_custom_role(std::string_view group_id) {
  const std::string group(group_id);
  const std::vector<gm::RoleMeta> roles = gm::roles_of_group(group);
  if (roles.size() >= kMaxGroupRoles) return std::string(kRoleLimitNote);
  const std::string label = "Role " + std::to_string(next_role_number(group));
  // The id is random and independent of the label, so a later rename leaves every reference to the
  // role intact.
  const std::string id = "r-" + models::random_uuid_v4();
  std::int32_t position = 1;
  // One above the highest position, not the count of roles, so gaps cause no clash: positions 1
  // and 4 give 5. A group without roles starts at 1.
  if (!roles.empty()) position = std::ranges::max(roles, {}, &gm::RoleMeta::position).position + 1;
  gm::GROUP_ROLES.with_mut([&](gm::GroupRoleLists& lists) {
    lists[group].push_back({.name = id, .hoist = false, .position = position});
  });
  // The list entry holds only the id as its name, so the label has to be stored as a rename.
  gm::ROLE_RENAMES.with_mut([&](gm::TextMap& renames) { renames[gm::group_scoped_key(group, id)] = label; });
  group_config_sync::push_group_config(group, {.roles_added = {id}});
  role_sync::spawn_role_definition_sync(group, id, label,
                                        role_sync::RoleDefinitionOp::create(false, position));
  return std::nullopt;
}

std::string cut_role_name(std::string_view text) {
  return std::string(models::first_chars(text, kRoleNameChars));
}

void save_role_rename(std::string_view group_id, std::string_view role_id, std::string_view text) {
  const std::string name = models::trimmed(text);
  const std::string key = gm::group_scoped_key(group_id, role_id);
  gm::ROLE_RENAMES.with_mut([&](gm::TextMap& renames) {
    // Erasing a key that is not there does nothing, so blanking the field of a role without a
    // rename is allowed.
    if (name.empty() || name == role_id)
      renames.erase(key);
    else
      renames[key] = name;
  });
  group_config_sync::push_group_config(group_id);
}

std::optional<std::string> set_member_name_colour(std::string_view group_id, std::string_view member,
                                                  std::string_view display_name, std::string_view colour) {
  const std::string chosen = models::trimmed(colour);
  // The power check stands last, so it is not asked about an empty group id.
  if (group_id.empty() || chosen.empty() || !models::account_number_from_key(member) ||
      !groups_api::can_set_name_color(group_id))
    return std::string(display_name) + "'s name colour was not changed \u2014 you need the \u201c" +
           std::string(groups_api::kNameColorPower) + "\u201d power in this group.";
  const std::string account(member);
  gm::MEMBER_NAME_COLORS.with_mut(
      [&](gm::TextMap& colours) { colours[gm::member_scope_key(group_id, account)] = chosen; });
  const std::uint64_t generation = role_sync::next_name_color_generation({std::string(group_id), account});
  identity::spawn_for_session(
      role_sync::sync_member_name_color(std::string(group_id), account, chosen, generation));
  return std::nullopt;
}

bool transfer_sentence_matches(std::string_view typed) {
  // Only outer white space and letter case are forgiven; spelling and inner spacing must match
  // exactly.
  return models::ascii_equal_ignoring_case(models::trim_white_space(typed), kTransferSentence);
}

bool transfer_group_ownership(std::string_view group_id, std::string_view member) {
  const std::optional<std::string> account = gm::resolve_member_identity(group_id, member);
  if (!account) return false;
  const std::string group(group_id);
  const std::optional<std::string> self = identity::signed_in_account_id();
  gm::GROUP_OWNERS.with_mut([&](gm::TextListMap& owners) {
    std::vector<std::string>& list = owners[group];
    // Only the signed-in account leaves the list, so other owners stay. Removing before adding
    // means that a transfer to oneself ends with the account still listed once.
    if (self) std::erase(list, *self);
    if (std::ranges::find(list, *account) == list.end()) list.push_back(*account);
  });
  // The recorded owner is read before the owner list: it must stop naming
  // this account, or every owner check here keeps passing until the next
  // group list.
  gm::record_group_owner_id(group, *account);
  group_config_sync::ConfigEdits edits{.owners_added = {*account}};
  // Without the second test, a transfer to oneself would name the same account as both added and
  // removed.
  if (self && *self != *account) edits.owners_removed.push_back(*self);
  group_config_sync::push_group_config(group, edits);
  return true;
}

void ensure_roles_on_open(std::string_view group_id) {
  if (group_id.empty()) return;
  // Rights are checked before the group is marked, so opening the page without them does not use
  // up the group's single start.
  if (!groups_api::self_is_group_owner(group_id) && !groups_api::self_has_power(group_id, "Manage roles"))
    return;
  auto& started = role_sync::roles_ensure_started();
  if (started.contains(group_id)) return;
  started.emplace(group_id);
  std::map<std::string, gm::RoleMeta> custom;
  for (gm::RoleMeta& role : gm::roles_of_group(group_id)) {
    const std::string_view id = models::trim_white_space(role.name);
    const bool built_in = std::ranges::any_of(
        kBuiltInRoles, [&](std::string_view b) { return models::ascii_equal_ignoring_case(id, b); });
    // The first entry of a name wins, and the map leaves the result sorted by name. The built-in
    // test has to come before this move, because id is a view into role.name.
    if (!built_in) custom.try_emplace(role.name, std::move(role));
  }
  std::vector<gm::RoleMeta> roles;
  for (auto& [name, role] : custom) roles.push_back(std::move(role));
  identity::spawn_for_session(role_sync::ensure_group_roles(std::string(group_id), std::move(roles)));
}

}  // namespace tavik::chat_view::member_role_picker
