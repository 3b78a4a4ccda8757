/*
 * Turns ids or a handle into cached contact records for the card. A given id goes straight to the
 * caching lookup, while a handle first costs a fetch that yields the id.
 */
#include "src/ui/contact_card/friend_state/card_lookups.h"

#include <utility>

#include "src/models/white_space.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"

namespace tavik::friend_state {

veltra::Task<std::optional<store::CachedContact>> card_profile_lookup_task(std::string account_id,
                                                                           std::string handle) {
  std::string id(models::trim_white_space(account_id));
  if (id.empty()) {
    auto account = co_await api::fetch_account_by_slug(std::move(handle));
    if (!account) co_return std::nullopt;
    id = std::string(models::trim_white_space(account->tavikaccountid()));
    if (id.empty()) co_return std::nullopt;
    // On the handle path a record already cached under the resolved id is returned as it is; a
    // miss goes on to the lookup below.
    if (auto cached = api::cached_profile(id)) co_return cached;
  }
  co_return co_await api::lookup_profiles_cached(std::move(id));
}

veltra::Task<std::vector<store::CachedContact>> card_profiles_task(std::vector<std::string> account_ids) {
  std::vector<store::CachedContact> profiles;
  for (std::string& id : account_ids) {
    // Awaited one at a time, which keeps the results in the order of the ids.
    if (auto profile = co_await api::lookup_profiles_cached(std::move(id)))
      profiles.push_back(std::move(*profile));
  }
  co_return profiles;
}

}  // namespace tavik::friend_state
