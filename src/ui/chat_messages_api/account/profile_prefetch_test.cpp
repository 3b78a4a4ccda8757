#include "src/ui/chat_messages_api/account/profile_prefetch.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "client_store/testing/fresh_account.h"
#include "src/models/base64.h"
#include "src/models/session_epoch.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/proto/account_records.pb.h"
#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

using nlohmann::json;

class ProfilePrefetch : public AccountTest {
 protected:
  // The loop never ends by itself.
  void TearDown() override {
    scope_.cancel_all();
    AccountTest::TearDown();
  }

  // Runs the loop until the task has finished one more pass.
  void run_pass(int line = __builtin_LINE()) {
    wait_for_pass_after(testing::profile_prefetch_passes(), line);
  }
  // Moves the clock and waits for the pass it starts; the pass may already
  // end inside the clock's move, so the count is taken before.
  void advance_to_next_pass(std::int64_t ms, int line = __builtin_LINE()) {
    const std::size_t done = testing::profile_prefetch_passes();
    clock_.advance(ms);
    wait_for_pass_after(done, line);
  }
  void wait_for_pass_after(std::size_t done, int line) {
    ASSERT_TRUE(veltra::testing::run_until([&] { return testing::profile_prefetch_passes() > done; },
                                           std::chrono::seconds(60)))
        << "the pass awaited at line " << line << " did not end; passes " << done;
  }
  std::vector<int> id_batch_sizes() const {
    std::vector<int> sizes;
    for (const json& post : recorded("/v1/accounts/by-tavikaccountids")) {
      LookupByTavikAccountIdsRequest body;
      body.ParseFromString(models::decode_base64_standard(post.at("body_base64").get<std::string>()).value());
      sizes.push_back(body.tavikaccountids_size());
    }
    return sizes;
  }
  static std::size_t name_requests() {
    std::size_t count = 0;
    for (const json& request : recorded("")) {
      if (request.at("method") == "GET" && request.at("path").get<std::string>().starts_with("/v1/accounts/"))
        ++count;
    }
    return count;
  }

  veltra::testing::VirtualClock clock_;
  veltra::TaskScope scope_;
};

TEST_F(ProfilePrefetch, PassesBatchSixtyFourIdsAndThirtyTwoNames) {
  stand_in().put_state("me/tavikaccountid1000", {{"username", "first"}});
  for (int i = 0; i < 70; ++i) request_profile_by_id(fmt::format("tavikaccountid{}", 1000 + i));
  for (int i = 0; i < 40; ++i) request_profile_by_name(fmt::format("user{:02}", i));
  request_profile_by_id("not-an-id");
  request_profile_by_name("tavikaccountid5");
  EXPECT_EQ(testing::pending_profile_ids(), 70u);
  EXPECT_EQ(testing::pending_profile_names(), 40u);

  scope_.spawn(profile_prefetch_task());
  run_pass();
  EXPECT_EQ(id_batch_sizes(), (std::vector<int>{64}));
  EXPECT_EQ(name_requests(), 32u);
  EXPECT_EQ(PROFILE_CACHE_VERSION.peek(), 1u) << "one name came back";

  advance_to_next_pass(2000);
  EXPECT_EQ(id_batch_sizes(), (std::vector<int>{64, 6}));
  EXPECT_EQ(name_requests(), 40u);
  EXPECT_EQ(testing::pending_profile_ids(), 0u);
  EXPECT_EQ(testing::pending_profile_names(), 0u);

  // Unnamed ids and names answered 404 are settled for the run.
  request_profile_by_id("tavikaccountid1069");
  request_profile_by_name("user00");
  EXPECT_EQ(testing::pending_profile_ids(), 0u);
  EXPECT_EQ(testing::pending_profile_names(), 0u);
}

TEST_F(ProfilePrefetch, NamesTheLocalCheckRejectsCannotStarveValidOnes) {
  stand_in().put_state("me/tavikaccountid50", {{"username", "zed"}, {"display_name", "Zed"}});
  // Display names with spaces sort before "zed" and fill a whole pass.
  for (int i = 0; i < 40; ++i) request_profile_by_name(fmt::format("A Name {:02}", i));
  request_profile_by_name("zed");

  scope_.spawn(profile_prefetch_task());
  run_pass();
  advance_to_next_pass(2000);
  EXPECT_TRUE(cached_profile_lookup("zed"));
  EXPECT_EQ(testing::pending_profile_names(), 0u);
  EXPECT_EQ(name_requests(), 1u) << "only the valid name reached the network";
}

TEST_F(ProfilePrefetch, FailedBatchesReturnAndAWakeStartsAPassEarly) {
  stand_in().add_fault({{"path", "/v1/accounts/by-tavikaccountids"}, {"status", 503}, {"count", 1}});
  scope_.spawn(profile_prefetch_task());
  run_pass();  // nothing to do: waiting up to 30 s
  request_profile_by_id("tavikaccountid77");
  run_pass();  // woken without the clock moving
  EXPECT_EQ(id_batch_sizes().size(), 1u);
  EXPECT_EQ(testing::pending_profile_ids(), 1u) << "back for the next pass";
  advance_to_next_pass(2000);
  EXPECT_EQ(id_batch_sizes().size(), 2u);
  EXPECT_EQ(testing::pending_profile_ids(), 0u);
}

TEST_F(ProfilePrefetch, AWakeLeftByTheLastAccountStartsNoPass) {
  request_profile_by_id("tavikaccountid77");  // nobody waits yet: the wake is kept
  app_client_store::testing::start_fresh_account();
  scope_.spawn(profile_prefetch_task());
  run_pass();
  veltra::testing::run_until_idle();
  EXPECT_EQ(testing::profile_prefetch_passes(), 1u);
  EXPECT_TRUE(id_batch_sizes().empty());
}

// The loop outlives a sign-out; what one pass took does not. The account
// signs out while its batch's answer is on the way and another signs in:
// the batch is neither put back nor asked again, and the names behind it are
// never asked under the next account's bearer.
TEST_F(ProfilePrefetch, APassWhoseSessionEndsPutsNothingBackAndAsksNothingMore) {
  stand_in().put_state("me/tavikaccountid77", {{"username", "seventy"}});
  stand_in().add_fault(
      {{"path", "/v1/accounts/by-tavikaccountids"}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  request_profile_by_id("tavikaccountid77");
  request_profile_by_name("user00");
  scope_.spawn(profile_prefetch_task());
  ASSERT_TRUE(veltra::testing::run_until([this] { return !id_batch_sizes().empty(); }));

  models::count_session_end();  // the sign-out, which resets the account's state
  veltra::reset_all_global_signals();
  models::bump_session_epoch();
  local_store::testing::sign_in_as("tavikaccountid9", "token-of-nine");
  models::bump_session_epoch();
  run_pass();
  advance_to_next_pass(30'000);
  EXPECT_EQ(id_batch_sizes().size(), 1u);
  EXPECT_EQ(name_requests(), 0u);
  EXPECT_EQ(testing::pending_profile_ids(), 0u);
  EXPECT_FALSE(cached_profile("tavikaccountid77"));
}

TEST(ProfileRequests, AnEntryWithAnAvatarOrADisplayNameIsNotQueued) {
  app_client_store::testing::start_fresh_account();
  store::CachedContact entry;
  entry.set_tavikaccountid("tavikaccountid3");
  entry.set_username("three");
  entry.set_display_name("Three");
  entry.set_avatar_url(" ");
  store_cached_contact(entry);
  request_profile_by_id("tavikaccountid3");
  EXPECT_EQ(testing::pending_profile_ids(), 1u) << "a blank avatar is asked for again";
  request_profile_by_name("@Three");
  EXPECT_EQ(testing::pending_profile_names(), 0u);
  entry.set_avatar_url("https://media.test/3.png");
  store_cached_contact(entry);
  veltra::reset_all_global_signals();
  request_profile_by_id("tavikaccountid3");
  EXPECT_EQ(testing::pending_profile_ids(), 0u);
  app_client_store::testing::reset_store();
}

}  // namespace
}  // namespace tavik::api
