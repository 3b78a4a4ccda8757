/*
 * Decides whether the member may post in a chat by walking a fixed order of checks and returning
 * at the first that matches. The group is settled first, from the argument or from the channel,
 * and then the channel is resolved to a record that the later checks share. Lasting refusals such
 * as archived or locked come before the questions about roles, and a channel id missing from the
 * cache is reported last. The signals are read with read(), so a render that asks is run again
 * when they change.
 */
#include "src/ui/chat_list/postability/channel_post_restriction.h"

#include <algorithm>
#include <string>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/groups_api/group_config_sets.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::postability {

namespace {

// Covers channels archived through the per-group name list rather than by their record. An empty
// name, as for an id that did not resolve, matches nothing; otherwise ASCII case is ignored, so
// "GENERAL" archives "general".
bool is_archived_by_name(const std::string& group, const std::string& name) {
  if (name.empty()) return false;
  const auto& archived = chat_list::ARCHIVED_CHANNELS.read();
  auto it = archived.find(group);
  return it != archived.end() && std::ranges::any_of(it->second, [&](const std::string& n) {
           return models::ascii_equal_ignoring_case(n, name);
         });
}

// An entry such as "g1::general-locked" may name the channel by name or by id, so both are tried.
// Empty parts are skipped so that they cannot match an entry by accident.
bool is_locked_by_config(const std::string& group, const ResolvedChannel& r) {
  return std::ranges::any_of(groups_api::LOCKED_CHANNELS.read(), [&](const std::string& entry) {
    return (!r.name.empty() && channel_key_matches(entry, group, r.name)) ||
           (!r.channel_id.empty() && channel_key_matches(entry, group, r.channel_id));
  });
}

// Step 8: the member's agreement to the group's rules, once their roles are
// known.
std::optional<PostRestriction> agreement_restriction(const std::string& group) {
  if (group_members::has_agreed_in_group(group)) return std::nullopt;
  const auto account = identity::known_account_id();
  if (!account) return PostRestriction{2, 2};
  // Two things must hold: the stale map has a key for the group, whatever its flag says, and the
  // member has an entry in MEMBER_ROLES. Until then the missing agreement is reported as not known
  // yet, not as refused.
  const bool roles_fetched =
      channel_service::MEMBER_ROLES_STALE->contains(group) &&
      group_members::MEMBER_ROLES.read().contains(group_members::member_scope_key(group, *account));
  return roles_fetched ? PostRestriction{1, 5} : PostRestriction{2, 2};
}

}  // namespace

PostRestriction channel_post_restriction(std::string_view group_id, std::string_view channel_key) {
  std::string group(models::trim_white_space(group_id));
  if (group.empty()) {
    // Without a group id the channel itself is looked up. If no group is found, the chat counts as
    // outside groups and may be posted in.
    auto found = group_of_channel(channel_key);
    if (!found) return {};
    group = std::move(*found);
  }
  switch (groups_api::group_kind_of(group)) {
    case groups_api::GroupKind::Unknown:
      return {2, 0};
    case groups_api::GroupKind::NotMember:
      return {1, 0};
    case groups_api::GroupKind::Member:
      break;
  }
  const ResolvedChannel r = resolve_group_channel(group, channel_key);
  // Tested on the key as asked and on the resolved name: the first catches a slug that is not
  // cached, the second a channel asked for by its id.
  if (chat_list::is_welcome_lobby_slug(models::trim_white_space(channel_key)) ||
      (!r.name.empty() && chat_list::is_welcome_lobby_slug(r.name))) {
    return {1, 4};
  }
  if (r.archived || is_archived_by_name(group, r.name)) return {1, 1};
  if (r.locked || is_locked_by_config(group, r)) return {1, 2};
  // Locked categories are keyed by group and category, as in "g1::Team", so the same category name
  // in another group is unaffected.
  if (!r.category.empty() && groups_api::LOCKED_CATEGORIES.read().contains(group + "::" + r.category))
    return {1, 3};
  if (auto refused = agreement_restriction(group)) return *refused;
  const bool searchable = groups_api::group_open_flag(group);
  if (!channel_access_check(searchable, channel_access_for(group.size(), r), member_effective_roles(group))
           .can_send) {
    return {1, 6};
  }
  // A name that is not cached yet passes, as it leaves channel_id empty. An id that is not in the
  // cached list gets the provisional {2, 1}, and only after the firmer refusals above had their
  // turn.
  if (r.found || r.channel_id.empty()) return {};
  return {2, 1};
}

}  // namespace tavik::postability
