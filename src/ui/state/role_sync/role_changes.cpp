/*
 * Applies a power or role change to the shared local signals first and then starts the server
 * write as a session task, which the caller does not wait for. Generations tie the two together: a
 * toggle draws a new one, and a role removal raises those already drawn, so that older writes for
 * the same key go stale.
 */
#include "src/ui/state/role_sync/role_changes.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/session_tasks.h"
#include "src/ui/state/role_sync/member_sync.h"
#include "src/ui/state/role_sync/role_sync_launcher.h"
#include "src/ui/state/role_sync/sync_state.h"
#include "src/ui/state/roles_powers/power_catalogue.h"
#include "veltra/spawn.h"

namespace tavik::role_sync {

void toggle_member_power(const PowerToggle& toggle) {
  const std::string key = group_members::member_scope_key(toggle.group_id, toggle.member);
  // Set in the callback below: true when the label was missing and is added, false when it was
  // there and is removed. The write carries the same value. A member without an entry gets an
  // empty list first, so the first toggle is a grant.
  bool granted = false;
  group_members::MEMBER_POWERS.with_mut([&](group_members::TextListMap& powers) {
    std::vector<std::string>& labels = powers[key];
    auto it = std::ranges::find(labels, toggle.label);
    granted = it == labels.end();
    if (granted)
      labels.push_back(toggle.label);
    else
      labels.erase(it);
  });
  const std::optional<std::string> power_key = roles_powers::power_key_for_label(toggle.label);
  if (!power_key) return;
  const std::uint64_t generation =
      next_generation(power_sync_generations(), SyncKey{toggle.group_id, toggle.member, *power_key});
  identity::spawn_for_session(sync_member_power({.group_id = toggle.group_id,
                                                 .member = toggle.member,
                                                 .power_key = *power_key,
                                                 .power_label = toggle.label,
                                                 .grant = granted,
                                                 .generation = generation}));
}

void delete_role_locally(std::string_view group_id, std::string_view role_id) {
  const std::string group(group_id);
  const std::string role(role_id);
  // Read before the rename is erased below; the server delete needs the name for its failure text.
  const std::string label = group_members::role_display_name(group, role);

  // The key is group, member, role. The member is ignored, so running writes of this role go stale
  // for every member.
  for (auto& [key, generation] : role_sync_generations())
    if (std::get<0>(key) == group && std::get<2>(key) == role) ++generation;
  // A pending grant left here would put the role back into a member's list at the next fetch.
  std::erase_if(pending_role_changes(), [&](const auto& entry) {
    return std::get<0>(entry.first) == group && std::get<2>(entry.first) == role;
  });

  std::vector<group_members::RoleMeta> kept = group_members::roles_of_group(group);
  std::erase_if(kept, [&](const group_members::RoleMeta& meta) { return meta.name == role; });
  group_members::GROUP_ROLES.with_mut(
      [&](group_members::GroupRoleLists& roles) { roles[group] = std::move(kept); });

  // The separator keeps group "g1" from matching the keys of "g12".
  const std::string prefix = group + "::";
  group_members::MEMBER_ROLES.with_mut([&](group_members::TextListMap& members) {
    for (auto& [key, roles] : members)
      if (key.starts_with(prefix)) std::erase(roles, role);
  });

  const std::string rename_key = group_members::group_scoped_key(group, role);
  if (group_members::ROLE_RENAMES.peek().contains(rename_key))
    group_members::ROLE_RENAMES.with_mut([&](group_members::TextMap& renames) { renames.erase(rename_key); });

  // Access entries are keyed by channel alone, so the group's channels come from the cache. For a
  // group that is not cached the set stays empty and no access entry changes.
  std::set<std::string> channels;
  const auto& cache = chat_list::GROUP_CHANNELS_CACHE.peek().entries();
  if (auto it = cache.find(group); it != cache.end())
    for (const auto& record : it->second.entries()) channels.insert(record.channel_uuid());
  groups_api::CHANNEL_ACCESS.with_mut([&](groups_api::ChannelAccessEntries& access) {
    for (auto& [channel, entry] : access) {
      if (!channels.contains(channel)) continue;
      std::erase(entry.view_roles, role);
      std::erase(entry.send_roles, role);
    }
  });

  group_config_sync::push_group_config(group, {.roles_removed = {role}});
  spawn_role_definition_sync(group, role, label, RoleDefinitionOp::remove());
}

}  // namespace tavik::role_sync
