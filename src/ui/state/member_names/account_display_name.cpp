/*
 * Picks a name for an account from what is already held: the friend's name, then the cached
 * profile's, and last the id itself. It never waits: a missing name is requested, and the fallback
 * is returned meanwhile.
 */
#include "src/ui/state/member_names/account_display_name.h"

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/contacts/friend_names/friend_display_names.h"

namespace tavik::member_names {

std::string profile_label_for(std::string_view key) {
  const std::string id = models::trimmed(key);
  if (id.empty()) return {};
  if (auto profile = api::cached_profile_lookup(id)) {
    // White space only decides whether the name counts as blank; the name is returned untrimmed.
    if (!models::trim_white_space(profile->username()).empty()) return profile->username();
  }
  return id;
}

std::string account_display_name(std::string_view account_id) {
  const std::string id = models::trimmed(account_id);
  if (id.empty()) return std::string(account_id);
  const auto& friends = contacts::FRIEND_DISPLAY_NAMES.peek();
  if (auto it = friends.find(id); it != friends.end() && !models::trim_white_space(it->second).empty()) {
    return it->second;
  }
  // An id that does not parse gets a label but never causes a profile request.
  if (!api::parse_account_id(id)) return profile_label_for(id);
  if (auto profile = api::cached_profile(id)) {
    std::string name = models::trimmed(profile->username());
    if (name.empty()) name = models::trimmed(profile->display_name());
    if (!name.empty()) return name;
  }
  api::request_profile_by_id(id);
  return profile_label_for(id);
}

}  // namespace tavik::member_names
