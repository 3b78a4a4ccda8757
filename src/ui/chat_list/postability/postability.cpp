#include "src/ui/chat_list/postability/postability.h"

#include <algorithm>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/app/identity/identity.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/groups_api/channel_access.h"

namespace tavik::postability {

void note_group_open_flag(std::string_view group_id, std::string_view source, OpenFlag flag) {
  GROUP_OPEN_FLAGS.with_mut([&](auto& all) { all[std::string(group_id)][std::string(source)] = flag; });
}

bool group_open_flag(std::string_view group_id) {
  const auto& all = GROUP_OPEN_FLAGS.read();
  auto it = all.find(group_id);
  if (it == all.end() || it->second.empty()) return false;
  const auto newest =
      std::max_element(it->second.begin(), it->second.end(),
                       [](const auto& a, const auto& b) { return a.second.revision < b.second.revision; });
  return newest->second.open;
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

}  // namespace tavik::postability
