#include "src/ui/state/me_sync/me_sync.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/profile/proto/profile_fields.pb.h"
#include "src/ui/state/device_time/device_time.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/me_sync/testing/me_sync_fixture.h"

namespace tavik::me_sync {
namespace {

using local_store::testing::sign_in_as;
using nlohmann::json;
using ::testing::HasSubstr;

using api::kOwnToken;
using local_store::kMeCacheKey;
using local_store::load_cached_me;
using local_store::me_account_id_text;

using SyncMe = MeSyncTest;

// The spaces around the birthday show where trimming happens: the stored record keeps " 2000-02-29
// " as received, while the birthday signal and its stored value hold "2000-02-29". The date is a
// real leap day, so it passes validation.
TEST_F(SyncMe, StoresTheRecordInItsOwnLayoutAndDerivesLocalState) {
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"},
                                              {"display_name", "Seven"},
                                              {"avatar_url", "https://media.example/seven.png"},
                                              {"dob", " 2000-02-29 "},
                                              {"storage_used_bytes", 5},
                                              {"storage_cap_bytes", 10},
                                              {"timezone_offset_minutes", 330},
                                              {"timezone_set_at", 1767225600}});
  auto answer = run(sync_me());
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->has_moderation());

  auto stored = local_store::load_cached_me();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->tavikaccountid(), "tavikaccountid7");
  EXPECT_EQ(stored->dob(), " 2000-02-29 ");
  EXPECT_EQ(stored->storage_used_bytes(), 5u);
  EXPECT_EQ(stored->storage_cap_bytes(), 10u);
  EXPECT_EQ(stored->timezone_offset_minutes(), 330);
  ASSERT_TRUE(stored->has_moderation()) << "an absent moderation is stored all false";
  EXPECT_FALSE(stored->moderation().banned());
  EXPECT_FALSE(stored->moderation().has_expires_at_ms());
  // MeResp's layout: the empty moderation sub-record sits on tag 10.
  EXPECT_THAT(*app_client_store::detail::find_bytes(local_store::kMeCacheKey),
              HasSubstr(std::string("\x52\x00", 2)));

  EXPECT_EQ(identity::known_account_id(), "tavikaccountid7");
  EXPECT_EQ(local_store::me_account_id_text(), "tavikaccountid7");
  // One applied record raises the revision once.
  EXPECT_EQ(profile::PROFILE_REVISION.peek(), 1u);
  EXPECT_EQ(profile::load_own_profile().display_name.value_text(), "Seven");
  EXPECT_EQ(profile::load_own_profile().username.value_text(), "seven");
  EXPECT_EQ(profile::OWN_AVATAR_URL.peek(), "https://media.example/seven.png");
  EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), "2000-02-29");
  EXPECT_EQ(birthday::load_birthday(), "2000-02-29");
  EXPECT_TRUE(app_client_store::get_value<store::BoolValue>(birthday::kBirthdayConfirmedKey));
  EXPECT_EQ(device_time::DEVICE_TZ_OFFSET_MINUTES.peek(), 330);
  EXPECT_EQ(device_time::load_device_tz_offset_minutes(), 330);
  EXPECT_TRUE(app_client_store::get_value<store::BoolValue>(device_time::kDeviceTzDetectedKey));
  EXPECT_TRUE(page_.scripts().empty()) << "a service time zone needs no detection";
}

// The preference is decided field by field: the username comes from the service, while the display
// name " " counts as blank and gives way to the local copy.
TEST_F(SyncMe, OwnProfileFieldsPreferTheServersValueAndIgnoreAnotherAccountsRecord) {
  profile::PersistedAccountFields local;
  local.set_display_name("Local Seven");
  local.set_username("local7");
  app_client_store::set_value(profile::profile_fields_key("tavikaccountid7"), local);
  stand_in().put_state("me/tavikaccountid7",
                       {{"username", "seven"}, {"display_name", " "}, {"timezone_set_at", 1}});
  ASSERT_TRUE(run(sync_me()));
  EXPECT_EQ(profile::load_own_profile().username.value_text(), "seven")
      << "the server's non-blank value wins";
  EXPECT_EQ(profile::load_own_profile().display_name.value_text(), "Local Seven")
      << "blank on the server: the local copy";

  // A cached record left behind by another account says nothing about this one.
  sign_in_as("tavikaccountid8", "t");
  // The store still holds the record of tavikaccountid7, so this fails if the cached record is
  // used without comparing its account with the signed-in one.
  EXPECT_EQ(profile::load_own_profile().display_name.state, profile::ProfileField::State::NotLoaded);
}

TEST_F(SyncMe, PullsTheUserStateOnceUntilItIsHydrated) {
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  // Only the first pull is refused. The record fetch itself succeeds, so sync_me still returns a
  // value while the hydration behind it fails.
  stand_in().add_fault({{"path", "/v1/me/state"}, {"status", 503}, {"count", 1}});
  ASSERT_TRUE(run(sync_me()));
  ASSERT_TRUE(veltra::testing::run_until([] { return recorded("/v1/me/state").size() == 1; }));
  ASSERT_TRUE(
      veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); }));
  EXPECT_FALSE(user_state_sync::USER_STATE_HYDRATED.peek()) << "a refused pull opens nothing";

  // The next read pulls again; once hydrated, reads pull no more.
  ASSERT_TRUE(run(sync_me()));
  // Follows the previous read at once, so the pull may still be running; it must not add a second
  // request.
  ASSERT_TRUE(run(sync_me()));
  ASSERT_TRUE(veltra::testing::run_until([] { return user_state_sync::USER_STATE_HYDRATED.peek(); }));
  ASSERT_TRUE(run(sync_me()));
  veltra::testing::run_until_idle();
  // One refused pull and one that succeeded, although sync_me ran four times.
  EXPECT_EQ(recorded("/v1/me/state").size(), 2u);
}

TEST_F(SyncMe, ModerationIsCopiedWithItsExpiry) {
  stand_in().put_state(
      "me/tavikaccountid7",
      {{"moderation", {{"banned", false}, {"muted", true}, {"expires_at_ms", 1767229200000}}},
       {"timezone_set_at", 1}});
  ASSERT_TRUE(run(sync_me()));
  auto stored = load_cached_me();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->moderation().muted());
  EXPECT_EQ(stored->moderation().expires_at_ms(), 1767229200000);
}

// Each case stops apply_birthday for a different reason: 2023 has no 29 February, "2000-1-5" lacks
// the zero padding, and 1990-05-05 is valid but a local 2001-01-01 is already held. The confirmed
// flag must stay unset too, since it is raised only after a birthday is taken.
TEST_F(SyncMe, ALocalOrInvalidBirthdayIsNeverOverwritten) {
  struct Case {
    const char* dob;
    const char* local;
  } cases[] = {{"2023-02-29", ""}, {"2000-1-5", ""}, {"1990-05-05", "2001-01-01"}};
  for (const Case& c : cases) {
    app_client_store::testing::reset_store();
    // Emptying the store also signs the account out, so each case signs in again.
    sign_in(kOwnToken);
    if (*c.local) birthday::store_birthday(c.local);
    // Comes after the local birthday is stored, so that PROFILE_BIRTHDAY starts again from the
    // store and not from the previous case's value.
    veltra::reset_all_global_signals();
    stand_in().put_state("me/tavikaccountid7", {{"dob", c.dob}, {"timezone_set_at", 1}});
    ASSERT_TRUE(run(sync_me())) << c.dob;
    EXPECT_EQ(birthday::PROFILE_BIRTHDAY.peek(), c.local) << c.dob;
    EXPECT_EQ(birthday::load_birthday(), c.local) << c.dob;
    EXPECT_FALSE(app_client_store::get_value<store::BoolValue>(birthday::kBirthdayConfirmedKey)) << c.dob;
  }
}

TEST_F(SyncMe, WithoutAServiceTimeZoneTheDeviceZoneIsSetOncePerRun) {
  // getTimezoneOffset counts minutes from local time to UTC, so a zone eight hours ahead answers
  // -480 and is set on the service as 480.
  page_.on_evaluate([](veltra::testing::FakeScript& script) {
    if (script.source().find("getTimezoneOffset") != std::string::npos) script.page_send("-480");
  });
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}});
  ASSERT_TRUE(run(sync_me()));
  EXPECT_TRUE(TIMEZONE_AUTOSET_ATTEMPTED.peek());
  // The set-up runs in the background and ends with a fresh sync_me.
  ASSERT_TRUE(veltra::testing::run_until([] { return device_time::DEVICE_TZ_OFFSET_MINUTES.peek() == 480; }));

  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}});  // the service forgot it again
  // These records have no zone again, so only TIMEZONE_AUTOSET_ATTEMPTED prevents a new detection.
  // One script and one post in total show that it held.
  ASSERT_TRUE(run(sync_me()));
  ASSERT_TRUE(run(sync_me()));
  veltra::testing::run_until_idle();

  EXPECT_EQ(page_.scripts().size(), 1u);
  const json posts = recorded("/v1/me/timezone");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].at("body_base64"), "COAD") << "field 1 = 480";
}

TEST_F(SyncMe, FailuresLeaveTheCachedRecordAlone) {
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  ASSERT_TRUE(run(sync_me()));
  // The two faults are used in order: the first fetch gets the 500, the second a body that cannot
  // be read as a record. Both must return before apply_me, leaving "seven" in the cache.
  stand_in().add_fault({{"path", "/v1/me"}, {"status", 500}, {"count", 1}});
  stand_in().add_fault({{"path", "/v1/me"}, {"body_base64", "//8="}, {"count", 1}});
  EXPECT_EQ(run(sync_me()).error(), api::ApiError::other(500));
  EXPECT_EQ(run(sync_me()).error(), api::ApiError::of(api::ApiError::Kind::MalformedResponse));
  ASSERT_TRUE(load_cached_me());
  EXPECT_EQ(load_cached_me()->username(), "seven");

  app_client_store::testing::reset_store();
  // Signed out, sync_me fails without sending a request, so the total stays at three: one success
  // and two faults.
  EXPECT_EQ(run(sync_me()).error(), api::ApiError::of(api::ApiError::Kind::SignedOut));
  EXPECT_EQ(recorded("/v1/me").size(), 3u);
}

TEST_F(SyncMe, EnsureMeLoadedFetchesOncePerAccountEvenWhenTheFetchFails) {
  stand_in().add_fault({{"path", "/v1/me"}, {"status", 500}, {"count", 1}});
  // The condition is never true, so this keeps the tasks running for the full 200 ms and gives an
  // unwanted retry time to show up.
  const auto a_while = [] {
    veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  };
  ensure_me_loaded();
  ensure_me_loaded();
  ASSERT_TRUE(veltra::testing::run_until([] { return !recorded("/v1/me").empty(); }));
  a_while();
  EXPECT_FALSE(load_cached_me());
  // The first fetch has failed and no record is cached, so the attempt flag alone holds this call
  // back.
  ensure_me_loaded();
  a_while();
  EXPECT_EQ(recorded("/v1/me").size(), 1u) << "two recoveries, one fetch; no retry";

  // The next account gets its own try.
  app_client_store::testing::start_fresh_account();
  // The same account signs in again, yet it may try once more, because the flag belongs to the
  // session and not to the account id.
  sign_in(kOwnToken);
  stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  ensure_me_loaded();
  ASSERT_TRUE(veltra::testing::run_until([] { return load_cached_me().has_value(); }));
  veltra::testing::run_until_idle();
  // Now the cached record is reason enough to return, so the total stays at two: the failed fetch
  // and this one.
  ensure_me_loaded();
  veltra::testing::run_until_idle();
  EXPECT_EQ(recorded("/v1/me").size(), 2u);
}

}  // namespace
}  // namespace tavik::me_sync
