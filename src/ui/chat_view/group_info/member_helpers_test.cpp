// Typed member keys as account ids.
#include "src/ui/chat_view/group_info/member_helpers.h"
#include "src/ui/chat_messages_api/account/testing/cached_profile.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"

namespace tavik::chat_view::group_info {
namespace {

using api::testing::cache_profile;

// Both parts are optional so that the table can hold a friend without a user name in its entry.
friends_api::FriendEntry friend_of(std::optional<std::string> id, std::optional<std::string> username) {
  friends_api::FriendEntry entry;
  entry.tavikaccountid = std::move(id);
  entry.username = std::move(username);
  return entry;
}

// Starts a fresh account before and after each test, so a profile cached here does not reach
// another test.
class MemberHelpers : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(MemberHelpers, MemberKeysTable) {
  // Display name and user name differ on purpose: "KIMMY" must match while "kim" must not, which
  // shows that the display name is not consulted.
  cache_profile("tavikaccountid41", "Kim", "kimmy");
  // The blank-id "drew" stands before the real one, so the "DREW" case passes only if the search
  // skips it and goes on to tavikaccountid30.
  const std::vector<friends_api::FriendEntry> friends{
      friend_of("  ", "drew"),  // a blank id never answers
      friend_of("tavikaccountid30", "drew"), friend_of("tavikaccountid31", "blake"),
      friend_of("tavikaccountid41", std::nullopt),  // named by its cached profile only
  };
  struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::vector<std::string> ids;
  } cases[] = {
      {"an account key passes without a friend", {"tavikaccountid999"}, {"tavikaccountid999"}},
      {"capitals match a lower-case user name", {"DREW"}, {"tavikaccountid30"}},
      {"the same friend twice comes twice", {"blake", "Blake"}, {"tavikaccountid31", "tavikaccountid31"}},
      {"the cached profile's user name", {"KIMMY"}, {"tavikaccountid41"}},
      {"a display name is no user name", {"kim"}, {}},
      {"an unknown key gives nothing and the rest go on", {"nobody", "blake"}, {"tavikaccountid31"}},
  };
  // Printing the case's description tells which row failed, as all rows share this one
  // expectation.
  for (const Case& c : cases) EXPECT_EQ(resolve_member_keys(c.keys, friends), c.ids) << c.what;
}

}  // namespace
}  // namespace tavik::chat_view::group_info
