/*
 * Runs one mixed list of ids through visible_friend_entries and checks both what is left out and
 * which label each remaining id gets.
 */
#include "src/ui/contact_card/friend_state/friend_listing.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"

namespace tavik::friend_state {
namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

// Writes the contact straight into the store under the key prefix of the profile cache, so no
// fetch is needed. A username of nullopt leaves that field unset.
void cache_profile(const std::string& id, const std::string& display_name,
                   std::optional<std::string> username) {
  store::CachedContact contact;
  contact.set_tavikaccountid(id);
  contact.set_display_name(display_name);
  if (username) contact.set_username(*username);
  app_client_store::set_value(std::string(api::kProfileCachePrefix) + id, contact);
}

TEST(VisibleFriendEntries, SkipsWhatIsNoFriendAndLabelsTheRest) {
  app_client_store::testing::start_fresh_account();
  BLOCKED_USERS.set({"tavikaccountid2"});
  DELETED_FRIENDS.set({"tavikaccountid3"});
  cache_profile("tavikaccountid4", "  Dana  ", "dana");
  cache_profile("tavikaccountid5", " ", "eve");
  cache_profile("tavikaccountid2", "Blocked", std::nullopt);
  // Id 2 is blocked, 3 is a former friend, and "nobody" and id 0 do not parse as account ids. Of
  // the rest, 4 shows its trimmed display name, 5 has a blank one and falls back to "eve", and 6
  // has no cached profile and shows its id.
  const std::vector<std::string> ids{"tavikaccountid2", "tavikaccountid3", "tavikaccountid4", "nobody",
                                     "tavikaccountid5", "tavikaccountid6", "tavikaccountid0"};
  EXPECT_EQ(visible_friend_entries(ids), (Entries{{"tavikaccountid4", "Dana"},
                                                  {"tavikaccountid5", "eve"},
                                                  {"tavikaccountid6", "tavikaccountid6"}}));
}

}  // namespace
}  // namespace tavik::friend_state
