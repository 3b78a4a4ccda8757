#include "src/ui/chat_messages_api/account/profile_cache.h"

#include <gtest/gtest.h>

#include <chrono>

#include "client_store/store_map.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::api {
namespace {

using nlohmann::json;

class ProfileCache : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    stand_in().put_state("me/tavikaccountid9", {{"username", "Alice.B"},
                                                {"display_name", "Ålice Böb"},
                                                {"bio", "hi"},
                                                {"country", "SG"},
                                                {"avatar_url", "https://media.test/a.png"}});
  }
  static bool has_key(const std::string& key) { return app_client_store::detail::find_bytes(key) != nullptr; }
};

TEST_F(ProfileCache, AFetchedProfileIsFoundUnderItsThreeKeys) {
  auto user = run(fetch_account_by_slug("  @Alice.B "));
  ASSERT_TRUE(user);
  EXPECT_EQ(user->tavikaccountid(), "tavikaccountid9");
  EXPECT_EQ(recorded("").at(0).at("path"), "/v1/accounts/alice.b");

  EXPECT_TRUE(has_key("app.chat.profile_cache.tavikaccountid9"));
  EXPECT_TRUE(has_key("app.chat.profile_cache_by_username.alice.b"));
  EXPECT_TRUE(has_key("app.chat.profile_cache_by_displayname.ålice böb"));
  ASSERT_TRUE(cached_profile(" tavikaccountid9 "));
  EXPECT_EQ(cached_profile("tavikaccountid9")->bio(), "hi");
  ASSERT_TRUE(cached_profile_by_name("@ALICE.B"));
  ASSERT_TRUE(cached_profile_lookup("ÅLICE BÖB")) << "full Unicode lower-casing";
  EXPECT_EQ(display_name_for_name("alice.b"), "Ålice Böb");
  EXPECT_EQ(display_name_for_name(" nobody "), "nobody");

  // Fresh for five minutes: the same name in another spelling asks nobody.
  EXPECT_TRUE(run(fetch_account_by_slug("alice.b")));
  EXPECT_EQ(recorded("/v1/accounts/alice.b").size(), 1u);
}

TEST_F(ProfileCache, ADisplayNameKeyIsStoredInTheFormItIsLookedUpIn) {
  stand_in().put_state("me/tavikaccountid11", {{"username", "star"}, {"display_name", "@Star Gazer"}});
  ASSERT_TRUE(run(fetch_account_by_slug("star")));
  auto found = cached_profile_lookup("@STAR GAZER");
  ASSERT_TRUE(found);
  EXPECT_EQ(found->tavikaccountid(), "tavikaccountid11");
  EXPECT_TRUE(has_key("app.chat.profile_cache_by_displayname.star gazer"));
}

TEST_F(ProfileCache, NamesThatCannotExistOrWereNotFoundAreNotAskedAgain) {
  for (const char* name : {"", "  @ ", "john smith", "a/b", "ünï"})
    EXPECT_FALSE(run(fetch_account_by_slug(name)));
  EXPECT_TRUE(stand_in().requests().empty());

  EXPECT_FALSE(run(fetch_account_by_slug("ghost")));
  EXPECT_FALSE(run(fetch_account_by_slug("@GHOST")));
  EXPECT_EQ(recorded("/v1/accounts/ghost").size(), 1u);
  EXPECT_TRUE(is_missing_slug("ghost"));

  // The name turns up in the cache through a lookup by account id; a fetch
  // under it then finds the account: missing no more.
  stand_in().put_state("me/tavikaccountid12", {{"username", "ghost"}});
  ASSERT_TRUE(run(lookup_profiles({"tavikaccountid12"})));
  EXPECT_TRUE(is_missing_slug("ghost"));
  EXPECT_TRUE(run(fetch_account_by_slug("ghost")));
  EXPECT_EQ(recorded("/v1/accounts/ghost").size(), 2u);
  EXPECT_FALSE(is_missing_slug("ghost"));
}

TEST_F(ProfileCache, ALiteProfileReplacesTheWholeEntry) {
  ASSERT_TRUE(run(fetch_account_by_slug("alice.b")));
  auto names = run(lookup_profiles({"tavikaccountid9", "tavikaccountid404"}));
  EXPECT_EQ(names, (ProfileNames{{"tavikaccountid9", "Alice.B"}}));
  auto entry = cached_profile("tavikaccountid9");
  ASSERT_TRUE(entry);
  EXPECT_FALSE(entry->has_bio());
  EXPECT_FALSE(entry->has_country());
  EXPECT_FALSE(entry->has_banner_url());
  EXPECT_EQ(entry->avatar_url(), "https://media.test/a.png");
  const json post = recorded("/v1/accounts/by-tavikaccountids").at(0);
  EXPECT_EQ(tavik::testing::StandIn::header(post, "content-type"), "application/x-protobuf");

  EXPECT_EQ(run(lookup_profiles({})), ProfileNames{});
  EXPECT_EQ(recorded("/v1/accounts/by-tavikaccountids").size(), 1u) << "an empty list sends nothing";
}

TEST_F(ProfileCache, AnAccountTheServiceDoesNotKnowIsAskedForAtMostEveryTwentySeconds) {
  veltra::testing::VirtualClock clock;
  EXPECT_FALSE(run(lookup_profiles_cached("tavikaccountid404")));
  clock.set_wall_clock(clock.wall_clock_unix_ms() + 19'000);
  EXPECT_FALSE(run(lookup_profiles_cached("tavikaccountid404")));
  EXPECT_EQ(recorded("/v1/accounts/by-tavikaccountids").size(), 1u);
  clock.set_wall_clock(clock.wall_clock_unix_ms() + 2'000);
  EXPECT_FALSE(run(lookup_profiles_cached("tavikaccountid404")));
  EXPECT_EQ(recorded("/v1/accounts/by-tavikaccountids").size(), 2u);

  EXPECT_TRUE(run(lookup_profiles_cached("tavikaccountid9")));
  EXPECT_TRUE(run(lookup_profiles_cached("tavikaccountid9")));
  EXPECT_EQ(recorded("/v1/accounts/by-tavikaccountids").size(), 3u) << "fresh for five minutes";
}

TEST_F(ProfileCache, InvalidationDropsEveryKeyOfTheAccount) {
  ASSERT_TRUE(run(fetch_account_by_slug("alice.b")));
  const auto version = PROFILE_CACHE_VERSION.peek();
  invalidate_profile_cache(" tavikaccountid9 ");
  EXPECT_FALSE(cached_profile("tavikaccountid9"));
  EXPECT_FALSE(cached_profile_lookup("alice.b"));
  EXPECT_FALSE(cached_profile_lookup("ålice böb"));
  EXPECT_EQ(PROFILE_CACHE_VERSION.peek(), version + 1);
  veltra::testing::run_until_idle();
  EXPECT_TRUE(recorded("/v1/me").empty()) << "another account's profile refreshes no account record";
}

}  // namespace
}  // namespace tavik::api
