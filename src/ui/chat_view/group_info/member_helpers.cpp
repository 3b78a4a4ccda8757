/*
 * Turns the member keys of a group into account ids. Each key is first tested as an account key
 * and passed through; otherwise the friends are searched in list order, by the user name in the
 * entry and then by the one in the cached profile. Nothing is fetched, so a friend whose entry has
 * no user name is found only if the profile is already cached.
 */
#include "src/ui/chat_view/group_info/member_helpers.h"

#include "src/models/account_number.h"
#include "src/models/ascii_case.h"
#include "src/models/white_space.h"
#include "src/ui/chat_list/chat_list_stores/channel_lookup.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/state/member_names/display_name_in_chat.h"

namespace tavik::chat_view::group_info {

namespace {

// The cached profile's user name, trimmed; empty when none.
std::string cached_user_name(std::string_view account_id) {
  const auto profile = api::cached_profile(account_id);
  if (!profile || !profile->has_username()) return std::string();
  return std::string(models::trim_white_space(profile->username()));
}

bool friend_is_named(const friends_api::FriendEntry& entry, const std::string& lower_key) {
  if (entry.username && models::ascii_lower(*entry.username) == lower_key) return true;
  if (!entry.tavikaccountid) return false;
  const std::string cached = cached_user_name(*entry.tavikaccountid);
  // The empty check keeps an empty key from matching every friend without a cached name.
  return !cached.empty() && models::ascii_lower(cached) == lower_key;
}

}  // namespace

std::vector<std::string> resolve_member_keys(const std::vector<std::string>& keys,
                                             const std::vector<friends_api::FriendEntry>& friends) {
  std::vector<std::string> ids;
  for (const std::string& key : keys) {
    if (models::account_number_from_key(key)) {
      ids.push_back(key);
      continue;
    }
    const std::string lower = models::ascii_lower(key);
    for (const friends_api::FriendEntry& entry : friends) {
      if (!entry.tavikaccountid || models::trim_white_space(*entry.tavikaccountid).empty()) continue;
      if (!friend_is_named(entry, lower)) continue;
      ids.push_back(*entry.tavikaccountid);
      // The first match wins, so a key yields one id at most.
      break;
    }
  }
  return ids;
}

}  // namespace tavik::chat_view::group_info
