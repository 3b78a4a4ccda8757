/*
 * Turns account ids into id and label pairs for a list. Both exclusion sets are checked before
 * label_of looks in the profile cache, so an id that is left out costs no profile lookup.
 */
#include "src/ui/contact_card/friend_state/friend_listing.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"

namespace tavik::friend_state {

namespace {

std::string label_of(const std::string& id) {
  auto profile = api::cached_profile(id);
  if (!profile) return id;
  std::string_view name = models::trim_white_space(profile->display_name());
  if (!name.empty()) return std::string(name);
  if (!profile->username().empty()) return profile->username();
  return id;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> visible_friend_entries(const std::vector<std::string>& ids) {
  // Read ahead of the loop, so the caller subscribes to both sets even when ids is empty.
  const auto& deleted = DELETED_FRIENDS.read();
  const auto& blocked = BLOCKED_USERS.read();
  std::vector<std::pair<std::string, std::string>> entries;
  for (const std::string& id : ids) {
    if (!api::parse_account_id(id) || deleted.contains(id) || blocked.contains(id)) continue;
    // An id given twice is listed twice; nothing here removes duplicates.
    entries.emplace_back(id, label_of(id));
  }
  return entries;
}

}  // namespace tavik::friend_state
