#include "src/ui/chat_list/postability/postability.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_lists.h"

namespace tavik::postability {

void note_group_open_flag(std::string_view group_id, std::string_view source, OpenFlag flag) {
  GROUP_OPEN_FLAGS.with_mut([&](auto& all) { all[std::string(group_id)][std::string(source)] = flag; });
}

bool group_open_flag(std::string_view group_id) {
  // The stored group record comes first, so it wins a tie of revisions.
  std::optional<OpenFlag> best;
  for (const wire::UserGroupRecord& row : groups_api::USER_GROUPS.read()) {
    if (row.id() != group_id) continue;
    best = OpenFlag{row.searchability_revision(), row.searchable()};
    break;
  }
  const auto& all = GROUP_OPEN_FLAGS.read();
  if (auto it = all.find(group_id); it != all.end()) {
    for (const auto& [source, flag] : it->second)
      if (!best || flag.revision > best->revision) best = flag;
  }
  return best && best->open;
}

bool can_view_channel(std::string_view group_id, std::string_view channel) {
  if (group_id.empty() || chat_list::is_welcome_lobby_slug(models::trim_white_space(channel))) return true;
  if (group_open_flag(group_id)) return true;
  const std::optional<std::string> own = identity::known_account_id();
  if (!own) return false;
  const auto& roles_by_member = group_members::MEMBER_ROLES.read();
  auto roles_it = roles_by_member.find(std::string(group_id) + "::" + *own);
  const std::vector<std::string> none;
  const std::vector<std::string>& roles = roles_it == roles_by_member.end() ? none : roles_it->second;
  if (std::find(roles.begin(), roles.end(), kAgreedRole) == roles.end()) return false;
  const auto& access = groups_api::CHANNEL_ACCESS.read();
  auto entry = access.find(channel);
  if (entry == access.end() || entry->second.view_all) return true;
  return std::any_of(roles.begin(), roles.end(), [&](const std::string& role) {
    const auto& allowed = entry->second.view_roles;
    return std::find(allowed.begin(), allowed.end(), role) != allowed.end();
  });
}

bool is_uuid_form(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hyphen_place = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphen_place != (text[i] == '-')) return false;
    if (!hyphen_place && !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

ChannelRef channel_access_for(std::string_view group_id, std::string_view reference) {
  const std::string_view ref = models::trim_white_space(reference);
  if (ref.empty()) return {};
  const auto& cache = chat_list::GROUP_CHANNELS_CACHE.read().entries();
  if (auto entry = cache.find(std::string(group_id)); entry != cache.end()) {
    const wire::ChannelRecord* match = nullptr;
    for (const wire::ChannelRecord& r : entry->second.entries()) {
      if (models::ascii_equal_ignoring_case(models::trim_white_space(r.channel_uuid()), ref)) {
        match = &r;
        break;
      }
    }
    if (match == nullptr) {
      for (const wire::ChannelRecord& r : entry->second.entries()) {
        if (!models::trim_white_space(r.channel_uuid()).empty() &&
            models::ascii_equal_ignoring_case(models::trim_white_space(r.name()), ref)) {
          match = &r;
          break;
        }
      }
    }
    if (match != nullptr) {
      return {models::ascii_lower(models::trim_white_space(match->channel_uuid())),
              match->name(),
              match->category(),
              true,
              match->has_locked_at(),
              match->has_archived_at()};
    }
  }
  if (is_uuid_form(ref)) return {models::ascii_lower(ref), "", "", false, false, false};
  return {"", std::string(ref), "", false, false, false};
}

}  // namespace tavik::postability
