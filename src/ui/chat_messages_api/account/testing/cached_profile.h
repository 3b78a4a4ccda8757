#pragma once
// Tests only: another account's profile in the profile cache, as a lookup
// would have left it.

#include <string>

#include "src/ui/chat_messages_api/account/profile_cache.h"

namespace tavik::api::testing {

inline void cache_profile(const std::string& account, const std::string& display, const std::string& username,
                          const std::string& avatar = "") {
  store::CachedContact contact;
  contact.set_tavikaccountid(account);
  contact.set_display_name(display);
  contact.set_username(username);
  if (!avatar.empty()) contact.set_avatar_url(avatar);
  api::store_cached_contact(contact);
}

}  // namespace tavik::api::testing
