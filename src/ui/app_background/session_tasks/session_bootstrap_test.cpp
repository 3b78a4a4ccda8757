#include "src/ui/app_background/session_tasks/session_bootstrap.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "client_store/store_map.h"
#include "src/models/session_epoch.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/profile/proto/profile_fields.pb.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/economy/economy_fetches.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/me_sync/testing/me_sync_fixture.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace tavik::session_tasks {
namespace {

using nlohmann::json;

// The page answers the renewal check: the token is still fresh.
class SessionBootstrap : public me_sync::MeSyncTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first; the handler below is then added to its page.
    me_sync::MeSyncTest::SetUp();
    page_.on_evaluate([](veltra::testing::FakeScript& script) {
      // Matches on the beginning of the source, so other scripts the page is given get no answer
      // from this handler.
      if (script.source().find("const sessionText = ") == 0) {
        script.page_return({{"ok", true}, {"reason", "still_fresh"}});
      }
    });
  }
};

// A field missing from the record counts as blank, as does one of spaces only: the case without a
// display name and the one with "  " both raise the request. The last case has no phone and would
// raise it too, but for Law Enforcement mode.
TEST_F(SessionBootstrap, ABlankPhoneOrNameAsksForOnboardingOutsideLawEnforcementMode) {
  struct Case {
    json me;
    bool le_mode;
    bool raised;
  } cases[] = {
      {{{"phone", "+6591234567"}, {"display_name", "Seven"}}, false, false},
      {{{"phone", ""}, {"display_name", "Seven"}}, false, true},
      {{{"phone", "+6591234567"}, {"display_name", "  "}}, false, true},
      {{{"phone", "+6591234567"}}, false, true},
      {{{"display_name", "Seven"}}, true, false},
  };
  for (const Case& c : cases) {
    // The pass never lowers the onboarding request, so the last case, which expects false after
    // raised ones, depends on the reset between cases.
    app_client_store::testing::start_fresh_account();
    sign_in(api::kOwnToken);
    json me = c.me;
    // With a username in the record, the pass has no reason to offer one from this device.
    me["username"] = "seven";
    me["timezone_set_at"] = 1;
    stand_in().put_state("me/tavikaccountid7", me);
    le_mode::LE_SESSION_ACTIVE.set(c.le_mode);
    run(session_task());
    EXPECT_EQ(ui_flags::ONBOARDING_REQUEST.peek(), c.raised) << c.me.dump() << " le " << c.le_mode;
    EXPECT_TRUE(local_store::load_cached_me()) << "the record is applied in every case";
    EXPECT_TRUE(recorded("/v1/me/username").empty()) << "the account's own username stays";
    // A user-state pull can outlast the pass. It is waited out so that it does not run on into the
    // next case's account.
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  }
}

// A failed read gives no record to judge, which must not be taken for a blank phone. The second
// half has no access token, so the pass ends before it asks for the account.
TEST_F(SessionBootstrap, AFailedReadRaisesNothingAndASignedOutStartAsksNothing) {
  stand_in().add_fault({{"path", "/v1/me"}, {"status", 503}, {"count", 1}});
  run(session_task());
  EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());
  // One request means the failed read is not repeated within the pass.
  EXPECT_EQ(recorded("/v1/me").size(), 1u);

  app_client_store::testing::start_fresh_account();
  // Drops the requests recorded so far, so the empty list below speaks for the signed-out run
  // alone.
  stand_in().reset();
  run(session_task());
  EXPECT_TRUE(recorded("/v1/me").empty());
  EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());
}

// The service's record has no username while this device holds "local7", so the pass must send
// exactly that one.
TEST_F(SessionBootstrap, AUsernameKeptOnThisDeviceIsOfferedToAnAccountWithoutOne) {
  profile::PersistedAccountFields local;
  local.set_username("local7");
  // Written under the key of the signed-in account, since the own profile is kept per account.
  app_client_store::set_value(profile::profile_fields_key("tavikaccountid7"), local);
  stand_in().put_state("me/tavikaccountid7",
                       {{"phone", "+6591234567"}, {"display_name", "Seven"}, {"timezone_set_at", 1}});
  run(session_task());
  const auto sent = recorded("/v1/me/username");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_NE(sent[0].dump().find("local7"), std::string::npos) << sent[0].dump();
}

// The seeded account of the sync-pass tests: complete, with one DM channel,
// one group, a wallet and a card.
class SessionSync : public SessionBootstrap {
 protected:
  void SetUp() override {
    SessionBootstrap::SetUp();
    // All three fields are filled in, so by default the pass neither asks for onboarding nor sends
    // a phone or username.
    seed_me({{"phone", "+6591234567"}, {"display_name", "Seven"}, {"username", "seven"}});
    stand_in().put_state("dm-channels/tavikaccountid7", {{"dm_channels",
                                                          {{{"channel_id", "room-79"},
                                                            {"peer_tavikaccountid", "tavikaccountid9"},
                                                            {"peer_username", "nine"},
                                                            {"last_message", "hello"},
                                                            {"last_message_id", 5}}}}});
    stand_in().put_state(
        "groups/g1",
        {{"group_id", "g1"}, {"name", "Cats"}, {"searchable", false}, {"group_link_enabled", true}});
    // The list carries ids only; the name "Cats" that a test expects comes from the group record
    // seeded above.
    stand_in().put_state("my-groups/tavikaccountid7", {{"groups", {"g1"}}});
    stand_in().put_state("wallet/tavikaccountid7", {{"balance", 42}});
    // Card ids are text keys in this JSON and numbers in the client: {"3", 2} is read back as
    // ownership 2 at key 3.
    stand_in().put_state("inventories/tavikaccountid7", {{"counts", {{"3", 2}}}});
  }
  // Replaces the whole account record, so a field left out of `me` is missing from the service's
  // answer.
  static void seed_me(json me) {
    me["timezone_set_at"] = 1;
    stand_in().put_state("me/tavikaccountid7", me);
  }

  // The pass's own requests, in the order they arrived.
  static std::vector<std::string> pass_requests() {
    // Requests outside this set are left out, so that work running beside the pass cannot upset an
    // exact comparison of its awaited steps.
    static const std::set<std::string> pass = {"/v1/me",
                                               "/v1/brainrots/inventory",
                                               "/v1/wallet",
                                               "/v1/me/dm-channels",
                                               "/v1/account/phone",
                                               "/v1/me/username",
                                               "/v1/me/groups"};
    std::vector<std::string> paths;
    for (const auto& request : stand_in().requests("chat_api"))
      if (pass.contains(request.at("path").get<std::string>())) paths.push_back(request.at("path"));
    return paths;
  }

  static bool has_received_channel(std::string_view id) {
    for (const auto& entry : inbound_dm_records::RECEIVED_DM_CHANNELS.peek())
      if (entry.chat_id() == id) return true;
    return false;
  }
};

// Each step is awaited before the next begins, so the order of arrival is fixed and can be
// compared exactly. The phone and username paths are missing because the seeded record already has
// both.
TEST_F(SessionSync, TheStepsRunInOrderAndEachLandsItsAnswer) {
  run(session_task());
  EXPECT_EQ(pass_requests(), (std::vector<std::string>{"/v1/me", "/v1/brainrots/inventory", "/v1/wallet",
                                                       "/v1/me/dm-channels", "/v1/me/groups"}));
  EXPECT_FALSE(ui_flags::ONBOARDING_REQUEST.peek());
  EXPECT_EQ(economy::WALLET_BALANCE.peek(), 42);
  EXPECT_EQ(economy::BRAINROT_OWNERSHIP.peek().at(3), 2u);
  EXPECT_TRUE(has_received_channel("room-79"));
  ASSERT_EQ(groups_api::USER_GROUPS.peek().size(), 1u);
  EXPECT_EQ(groups_api::USER_GROUPS.peek()[0].name(), "Cats");
}

// Fails one step per round and expects the later ones to run as usual.
TEST_F(SessionSync, AFailedStepSkipsOnlyItself) {
  for (const char* path : {"/v1/me", "/v1/brainrots/inventory", "/v1/wallet", "/v1/me/dm-channels"}) {
    app_client_store::testing::start_fresh_account();
    sign_in(api::kOwnToken);
    // Clears the requests of the previous round. The seeded group and balance are still answered
    // afterwards, as the expectations below need.
    stand_in().reset();
    stand_in().add_fault({{"service", "chat_api"}, {"path", path}, {"status", 500}, {"count", 1}});
    run(session_task());
    const auto paths = pass_requests();
    EXPECT_EQ(paths.back(), "/v1/me/groups") << path << ": the pass went on to the last step";
    EXPECT_EQ(groups_api::USER_GROUPS.peek().size(), 1u) << path;
    EXPECT_EQ(has_received_channel("room-79"), std::string_view(path) != "/v1/me/dm-channels") << path;
    // The fresh account starts at 0, and that remains when the wallet request is the one that
    // fails; in the other rounds the seeded 42 arrives.
    EXPECT_EQ(economy::WALLET_BALANCE.peek(), std::string_view(path) == "/v1/wallet" ? 0 : 42) << path;
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  }
}

// The pass the host starts at launch belongs to the stored session: once
// that session ends while an answer is on its way (a sign-out, another
// account signing in), nothing more of it is asked under the next bearer.
TEST_F(SessionSync, APassWhoseSessionEndsAsksNothingMore) {
  // The delay keeps the pass waiting inside its first account request, which leaves time to swap
  // the session under it.
  stand_in().add_fault(
      {{"service", "chat_api"}, {"path", "/v1/me"}, {"action", "delay"}, {"delay_ms", 400}, {"count", 1}});
  // Taken before the pass starts, as the level to which the number of tasks must fall back once it
  // has ended.
  const std::size_t tasks_before = veltra::testing::live_task_count();
  // Spawned rather than run to its end, because the test has to act while the pass is waiting.
  veltra::spawn_detached(session_task());
  // The swap must come after the request has gone out; any earlier and the pass might take the new
  // account's session for its own.
  ASSERT_TRUE(veltra::testing::run_until([] { return !recorded("/v1/me").empty(); }));
  // The first session is ended completely before the second account signs in. When the delayed
  // answer arrives a bearer is present again, so a check for a token would let the pass go on;
  // what stops it is that the scope it captured at its start no longer holds.
  app_client_store::remove_value(local_store::kAccountSessionKey);
  models::count_session_end();
  models::bump_session_epoch();
  local_store::testing::sign_in_as("tavikaccountid9", "token-of-nine");
  models::bump_session_epoch();
  // At most the earlier count, not equal to it: tasks that were already running may have ended
  // meanwhile.
  ASSERT_TRUE(veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks_before; }));
  // The wallet and the groups are seeded for the first account, so the untouched values below
  // agree with the request list: nothing came after the first answer.
  EXPECT_EQ(pass_requests(), std::vector<std::string>{"/v1/me"});
  EXPECT_EQ(economy::WALLET_BALANCE.peek(), 0);
  EXPECT_TRUE(groups_api::USER_GROUPS.peek().empty());
}

// This device holds both fields in every case, so what is sent depends on the service's record
// alone. With both missing, the phone goes first and the username second.
TEST_F(SessionSync, PhoneAndUsernameGoOnlyWhereTheServiceLacksThem) {
  struct Case {
    json me;
    std::vector<std::string> sent;
  } cases[] = {
      {{{"phone", "+6591234567"}, {"display_name", "Seven"}, {"username", "seven"}}, {}},
      {{{"display_name", "Seven"}, {"username", "seven"}}, {"/v1/account/phone"}},
      {{{"phone", "+6591234567"}, {"display_name", "Seven"}}, {"/v1/me/username"}},
      {{{"display_name", "Seven"}}, {"/v1/account/phone", "/v1/me/username"}},
  };
  for (const Case& c : cases) {
    app_client_store::testing::start_fresh_account();
    sign_in(api::kOwnToken);
    stand_in().reset();
    seed_me(c.me);
    profile::PersistedAccountFields local;
    // Differs from the number in the seeded records, so finding it in the request body shows that
    // the device's own value was sent.
    local.set_phone("+6598765432");
    local.set_username("local7");
    app_client_store::set_value(profile::profile_fields_key("tavikaccountid7"), local);
    run(session_task());
    std::vector<std::string> sent;
    // Keeps the order of arrival, so the comparison also checks that the phone comes before the
    // username.
    for (const std::string& path : pass_requests())
      if (path == "/v1/account/phone" || path == "/v1/me/username") sent.push_back(path);
    EXPECT_EQ(sent, c.sent) << c.me.dump();
    // The phone is first whenever it is sent, so looking at the first entry is enough to decide
    // whether there is a body to read.
    if (!c.sent.empty() && c.sent[0] == "/v1/account/phone") {
      EXPECT_NE(recorded("/v1/account/phone").at(0).at("body_text").get<std::string>().find("+6598765432"),
                std::string::npos);
    }
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); });
  }
}

}  // namespace
}  // namespace tavik::session_tasks
