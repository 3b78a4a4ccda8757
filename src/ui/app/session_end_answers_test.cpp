// What one account asked for never lands in the next one's state: every
// account-scoped fetch is started, the account signs out while the service
// holds the answer back, another account signs in, and then the answer
// comes. Each row names a fetch and what of the next account it would fill.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "client_store/typed_access.h"
#include "src/models/base64.h"
#include "src/models/proto/account_session.pb.h"
#include "src/models/session_epoch.h"
#include "src/ui/archives/archive_cloud/archive_cloud.h"
#include "src/ui/archives/archive_store.h"
#include "src/ui/archives/testing/body_folder.h"
#include "src/ui/brainrot_catalog/collectibles_tab/lootbox_opening.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_balance_sync.h"
#include "src/ui/brainrot_catalog/lootbox/lootbox_state.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/proto/group_records.pb.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/economy/card_holdings.h"
#include "src/ui/state/economy/economy_fetches.h"
#include "src/ui/state/group_config_sync/group_config_load.h"
#include "src/ui/state/group_lifecycle/group_sync.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/identity/session_scope.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::app {
namespace {

using nlohmann::json;

constexpr const char* kGroup = "grp-left-behind";
constexpr const char* kNextAccount = "tavikaccountid9";
constexpr const char* kNextToken = "token-of-nine";

archives::ArchiveChat family_chat() {
  archives::ArchiveChat chat;
  chat.id = "family-1";
  chat.title = "Family";
  chat.current_user = "Ann";
  chat.imported_at = 1700000000;
  archives::ArchiveMessage message;
  message.id = 1;
  message.sender = "Ann";
  message.body = "hi";
  chat.messages.push_back(message);
  return chat;
}

// A contact of the account that asks, one of a list longer than a lookup batch.
std::string listed_key(std::size_t i) { return fmt::format("tavikaccountid{}", 6000 + i); }

struct Fetch {
  const char* name;
  const char* path;  // the chat API route the answer comes from
  std::function<void(const tavik::testing::StandIn&)> serve;
  std::function<veltra::Task<void>()> start;
  std::function<bool()> left_behind;  // whether the next account holds any of the answer
};

// `own`: the bearer of the account that asks, which names its state in the stand-in.
std::vector<Fetch> fetches(const std::string& own) {
  return {
      {"archive upload", "/v1/archives/upload", [](const auto&) {},
       [] {
         auto entry = archives::store_archive_body(archives::archive_body_folder(), family_chat()).value();
         return archive_cloud::upload_new_archives(archives::ArchiveSource::WhatsApp, {entry});
       },
       [] {
         return !archives::load_cloud_archive_index(archives::ArchiveSource::WhatsApp).empty() ||
                !archives::load_archive_chats(archives::ArchiveSource::WhatsApp).empty();
       }},
      {"card inventory", "/v1/brainrots/inventory",
       [own](const auto& s) {
         s.put_state("inventories/" + own, {{"counts", {{"5", 1}}}});
       },
       [] { return economy::fetch_brainrot_inventory(); },
       [] { return !economy::BRAINROT_OWNERSHIP.peek().empty(); }},
      {"wallet balance", "/v1/wallet",
       [own](const auto& s) {
         s.put_state("wallet/" + own, {{"balance", 1234}});
       },
       [] { return economy::fetch_wallet_balance(); }, [] { return economy::WALLET_BALANCE.peek() != 0; }},
      {"lootbox count", "/v1/brainrots/lootboxes",
       [own](const auto& s) {
         s.put_state("lootboxes/" + own, {{"boxes", 3}, {"last_credit_hour", 480'000}});
       },
       [] { return lootbox::lootbox_balance_task(lootbox::LOOTBOX_COUNT.signal()); },
       [] { return lootbox::LOOTBOX_COUNT.peek() != 0 || lootbox::LOOTBOX_LAST_UTC_HOUR.peek() != 0; }},
      {"lootbox opening of three", "/v1/brainrots/lootbox-open",
       [own](const auto& s) {
         s.put_state("lootboxes/" + own, {{"boxes", 3}, {"last_credit_hour", 480'000}});
       },
       []() -> veltra::Task<void> {
         lootbox::LOOTBOX_COUNT.set(3);
         collectibles::open_lootboxes(lootbox::LOOTBOX_COUNT.signal(), collectibles::LootboxOpenAmount::All,
                                      nullptr);
         co_return;
       },
       [] {
         return lootbox::LOOTBOX_COUNT.peek() != 0 || !economy::BRAINROT_OWNERSHIP.peek().empty() ||
                app_client_store::get_value<store::I64Value>(lootbox::kLootboxCountKey).has_value();
       }},
      {"profile lookups past the first batch", "/v1/accounts/by-tavikaccountids",
       [](const auto& s) {
         s.put_state("me/" + listed_key(api::kProfileLookupBatch), {{"username", "gus"}});
       },
       []() -> veltra::Task<void> {
         for (std::size_t i = 0; i <= api::kProfileLookupBatch; ++i) api::queue_profile_lookup(listed_key(i));
         co_return;
       },
       [] { return api::cached_profile(listed_key(api::kProfileLookupBatch)).has_value(); }},
      {"group list", "/v1/me/groups",
       [own](const auto& s) {
         s.put_state(
             std::string("groups/") + kGroup,
             {{"group_id", kGroup}, {"name", "Crew"}, {"searchable", false}, {"group_link_enabled", false}});
         s.put_state("my-groups/" + own, {{"groups", json::array({kGroup})}});
       },
       []() -> veltra::Task<void> { (void)co_await group_lifecycle::refresh_my_groups(); },
       [] {
         return !groups_api::SERVER_GROUP_IDS.peek().empty() || groups_api::SERVER_GROUPS_LOADED.peek();
       }},
      {"group configuration", "/v1/groups/grp-left-behind/config",
       [](const auto& s) {
         groups_api::FetchGroupConfigResponse body;
         body.mutable_config()->add_group_owners("tavikaccountid7");
         s.put_state(std::string("groups/") + kGroup + "/config",
                     {{"body_base64", models::encode_base64_standard(body.SerializeAsString())}});
       },
       []() -> veltra::Task<void> {
         group_config_sync::ensure_group_config(kGroup);
         co_return;
       },
       [] { return group_members::GROUP_OWNERS.peek().contains(kGroup); }},
  };
}

class SessionEndAnswers : public api::StandInTest {
 protected:
  archives::testing::TemporaryBodyFolder bodies_;
  // The sign-out wipe removes the media cache folders: never the real user's.
  void SetUp() override {
    ::setenv("TAVIK_CACHE_DIR", cache_.c_str(), 1);
    StandInTest::SetUp();
  }
  void TearDown() override {
    StandInTest::TearDown();
    ::unsetenv("TAVIK_CACHE_DIR");
    std::filesystem::remove_all(cache_);
  }

  // Signs out as the user would and lets the next account sign in.
  static void sign_out_and_switch() {
    session::sign_out();
    models::AccountSession next;
    next.set_tavikaccountid(kNextAccount);
    next.set_access_token(kNextToken);
    session::store_session(next, "Signed in.");
  }

  // Starts `fetch` as the fixture's account, runs `meanwhile` while the
  // service holds the answer back, and waits until the fetch is done.
  void run_across(const Fetch& fetch, const std::function<void()>& meanwhile) {
    app_client_store::testing::start_fresh_account();
    stand_in().reset();
    sign_in(kToken);
    fetch.serve(stand_in());
    stand_in().add_fault({{"service", "chat_api"},
                          {"path", fetch.path},
                          {"action", "delay"},
                          {"delay_ms", 400},
                          {"count", 1}});
    const std::size_t tasks_before = veltra::testing::live_task_count();
    veltra::spawn_detached(fetch.start());
    ASSERT_TRUE(
        veltra::testing::run_until([&] { return !stand_in().requests("chat_api", fetch.path).empty(); }));
    meanwhile();
    ASSERT_TRUE(
        veltra::testing::run_until([&] { return veltra::testing::live_task_count() <= tasks_before; }));
  }

  // Scripts some of them run (a toast, the wipe's page script) go here.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  const std::filesystem::path cache_ =
      std::filesystem::temp_directory_path() / fmt::format("tavik-session-end-{}", ::getpid());
};

TEST_F(SessionEndAnswers, AnAnswerThatComesAfterASignOutFillsNothingOfTheNextAccount) {
  for (const Fetch& fetch : fetches(kToken)) {
    SCOPED_TRACE(fetch.name);
    run_across(fetch, sign_out_and_switch);
    EXPECT_FALSE(fetch.left_behind());
  }
}

// The same fetches across a renewal of the session: the same account's
// answer still applies.
TEST_F(SessionEndAnswers, AnAnswerAcrossARenewalOfTheSameSessionIsApplied) {
  for (const Fetch& fetch : fetches(kToken)) {
    SCOPED_TRACE(fetch.name);
    run_across(fetch, models::bump_session_epoch);  // the token renewed, as the session refresh stores it
    // A task an earlier test left may end while this fetch runs, so the task
    // count can fall before the answer is applied: wait for the answer itself.
    EXPECT_TRUE(veltra::testing::run_until([&] { return fetch.left_behind(); }))
        << "the answer is the same account's";
  }
}

TEST(SessionScope, HoldsAcrossARenewalAndEndsWithTheSessionEvenWhenTheSameAccountReturns) {
  app_client_store::testing::start_fresh_account();
  local_store::testing::sign_in_as("tavikaccountid7", "t");
  const identity::SessionScope asked = identity::current_session_scope();
  EXPECT_TRUE(identity::session_scope_holds(asked));
  models::bump_session_epoch();
  EXPECT_TRUE(identity::session_scope_holds(asked)) << "a renewal";
  models::count_session_end();
  models::bump_session_epoch();
  EXPECT_FALSE(identity::session_scope_holds(asked)) << "signed out and back in as the same account";

  app_client_store::testing::start_fresh_account();
  const identity::SessionScope signed_out = identity::current_session_scope();
  EXPECT_TRUE(identity::session_scope_holds(signed_out));
  local_store::testing::sign_in_as("tavikaccountid9", "t");
  models::bump_session_epoch();
  EXPECT_FALSE(identity::session_scope_holds(signed_out));
}

}  // namespace
}  // namespace tavik::app
