#include "src/ui/app/member_names/display_name_in_chat.h"

#include "src/models/white_space.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"

namespace tavik::member_names {

namespace {

std::string trimmed(std::string_view text) { return std::string(models::trim_white_space(text)); }

// The account's own profile name as far as the cache knows it.
ChatName member_display_name(std::string_view account_id) {
  // With a user name "drew" and a blank display name, both name and handle become "drew". With
  // both blank, the id fills the name and the handle stays empty.
  const auto contact = api::cached_profile(account_id);
  if (!contact) return {std::string(account_id), {}};
  std::string handle = trimmed(contact->username());
  std::string name = trimmed(contact->display_name());
  if (name.empty()) name = handle;
  if (name.empty()) name = account_id;
  return {std::move(name), std::move(handle)};
}

}  // namespace

ChatName display_name_in_chat(std::string_view group_id, std::string_view account_id) {
  const std::string_view id = models::trim_white_space(account_id);
  if (id.empty()) return {};
  if (const std::string_view group = models::trim_white_space(group_id); !group.empty()) {
    const auto& members = group_members::GROUP_MEMBERS.read();
    if (auto it = members.find(group); it != members.end()) {
      for (const group_members::GroupMember& row : it->second) {
        if (row.tavikaccountid != id) continue;
        std::string name = trimmed(row.nickname);
        if (name.empty()) name = trimmed(row.display_name);
        if (!name.empty()) return {std::move(name), trimmed(row.username)};
        // The account's row was found but has neither nickname nor display name. The search ends
        // there and the cached profile decides, for the handle too.
        break;
      }
    }
  }
  ChatName fallback = member_display_name(id);
  fallback.name = trimmed(fallback.name);
  // A bare account id is no name: callers put their own fallback in its place.
  if (api::parse_account_id(fallback.name)) fallback.name.clear();
  return fallback;
}

std::string display_name_or(std::string_view group_id, std::string_view account_id) {
  return display_name_in_chat(group_id, account_id).name;
}

}  // namespace tavik::member_names
