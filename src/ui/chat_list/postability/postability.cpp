/*
 * Works out whether the signed-in member may see a channel, by turning a channel key into a cached
 * record and weighing that channel's access entry against the member's roles. can_view_channel
 * runs the whole path: it settles the cases that need no lookup, then resolves the key, fetches
 * the entry by the resolved id and checks it with the effective roles. The cached channels, access
 * entries and member roles live in shared signals that are read here and never written.
 */
#include "src/ui/chat_list/postability/postability.h"

#include <algorithm>
#include <cctype>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/identity.h"

namespace tavik::postability {

namespace {

using models::trim_white_space;

// An empty `allowed` list gives false, so an access entry with neither roles nor an "all" flag
// admits nobody by role.
bool holds_any(const std::vector<std::string>& allowed, const std::vector<std::string>& roles) {
  return std::ranges::any_of(allowed, [&](const std::string& a) {
    return std::ranges::any_of(roles,
                               [&](const std::string& r) { return models::ascii_equal_ignoring_case(a, r); });
  });
}

}  // namespace

bool is_uuid_form(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
    // std::isxdigit is undefined for negative values, so a byte above 0x7F must become unsigned
    // before the call.
    if (hyphen_place ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

const wire::ChannelRecord* find_channel_by_name(
    const google::protobuf::RepeatedPtrField<wire::ChannelRecord>& records, std::string_view text) {
  const std::string_view wanted = trim_white_space(text);
  const wire::ChannelRecord* best = nullptr;
  for (const wire::ChannelRecord& r : records) {
    const std::string_view id = trim_white_space(r.channel_uuid());
    if (id.empty() || !models::ascii_equal_ignoring_case(trim_white_space(r.name()), wanted)) continue;
    // The pick depends on the ids and not on the list order, so a reordered cache still resolves a
    // name to the same channel.
    if (best == nullptr || id < trim_white_space(best->channel_uuid())) best = &r;
  }
  return best;
}

ResolvedChannel resolve_group_channel(std::string_view group_id, std::string_view key) {
  const std::string_view k = trim_white_space(key);
  // Returning here keeps a blank key from matching a record whose name is blank.
  if (k.empty()) return {};
  const wire::ChannelRecord* record = nullptr;
  const auto& cache = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  if (auto entry = cache.find(std::string(group_id)); entry != cache.end()) {
    const auto& records = entry->second.entries();
    // Ids must match in case, unlike the names compared in find_channel_by_name.
    auto by_id = std::ranges::find_if(
        records, [&](const wire::ChannelRecord& r) { return trim_white_space(r.channel_uuid()) == k; });
    if (by_id != records.end()) {
      // The record found by id may be swapped for another of the same name: with ids "AAAA..." and
      // "0000..." both named "general", asking for the first gives the second.
      const wire::ChannelRecord* by_name = find_channel_by_name(records, by_id->name());
      record = by_name != nullptr ? by_name : &*by_id;
    } else {
      record = find_channel_by_name(records, k);
    }
  }
  if (record != nullptr) {
    return {std::string(trim_white_space(record->channel_uuid())),
            std::string(trim_white_space(record->name())),
            std::string(trim_white_space(record->category())),
            true,
            record->has_archived_at(),
            record->has_locked_at()};
  }
  // The key is carried on even without a record: a UUID-shaped one can still find an access entry
  // by id, while a name leaves channel_id empty and so gets no entry.
  ResolvedChannel unknown;
  (is_uuid_form(k) ? unknown.channel_id : unknown.name) = std::string(k);
  return unknown;
}

std::optional<std::string> group_of_channel(std::string_view channel_id) {
  const std::string_view id = trim_white_space(channel_id);
  if (id.empty()) return std::nullopt;
  for (const auto& [group, channels] : chat_list::GROUP_CHANNELS_CACHE.read().entries()) {
    for (const auto& record : channels.entries()) {
      if (trim_white_space(record.channel_uuid()) == id) return group;
    }
  }
  return std::nullopt;
}

std::optional<groups_api::ChannelAccess> channel_access_for(std::size_t group_id_length,
                                                            const ResolvedChannel& channel) {
  if (group_id_length == 0 || channel.channel_id.empty()) return std::nullopt;
  const auto& access = groups_api::CHANNEL_ACCESS.read();
  auto entry = access.find(channel.channel_id);
  if (entry == access.end()) return std::nullopt;
  return entry->second;
}

AccessCheck channel_access_check(bool searchable, const std::optional<groups_api::ChannelAccess>& access,
                                 const std::vector<std::string>& roles) {
  if (!access) return {true, true};
  // `searchable` opens viewing only; posting below still needs send_all or a role.
  const bool can_view = searchable || access->view_all || holds_any(access->view_roles, roles);
  return {can_view, can_view && (access->send_all || holds_any(access->send_roles, roles))};
}

std::vector<std::string> member_effective_roles(std::string_view group_id) {
  const std::string key =
      group_members::member_scope_key(group_id, identity::known_account_id().value_or(""));
  const auto& all = group_members::MEMBER_ROLES.read();
  std::vector<std::string> roles;
  // The roles are copied, so adding "Member" below does not touch the shared map.
  if (auto it = all.find(key); it != all.end()) roles = it->second;
  const bool has_member = std::ranges::any_of(roles, [](const std::string& r) {
    return models::ascii_equal_ignoring_case(r, group_members::kMemberRole);
  });
  if (!has_member) roles.emplace_back(group_members::kMemberRole);
  return roles;
}

bool channel_key_matches(std::string_view entry, std::string_view group_id, std::string_view key) {
  // Text between the first and last separator is ignored: in "g1::Talk::general" they stand at 2
  // and 8, which leaves "g1" and "general". With a single separator both searches find the same
  // one.
  const auto first = entry.find("::");
  if (first == std::string_view::npos) return false;
  const auto last = entry.rfind("::");
  return entry.substr(0, first) == group_id && entry.substr(last + 2) == key;
}

bool can_view_channel(std::string_view group_id, std::string_view channel) {
  if (group_id.empty()) return true;
  // The lobby and open groups are answered before the agreement check, or a newcomer could not see
  // them until they had agreed.
  if (chat_list::is_welcome_lobby_slug(channel)) return true;
  if (groups_api::group_open_flag(group_id)) return true;
  if (!group_members::has_agreed_in_group(group_id)) return false;
  if (trim_white_space(group_id).empty()) return true;
  const ResolvedChannel resolved = resolve_group_channel(group_id, channel);
  // `searchable` is false because an open group has already returned above.
  return channel_access_check(false, channel_access_for(group_id.size(), resolved),
                              member_effective_roles(group_id))
      .can_view;
}

}  // namespace tavik::postability
