#include "src/ui/app_background/session_tasks/session_refresh.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>

#include <optional>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/models/session_epoch.h"
#include "src/ui/accounts_api/session_renewal.h"
#include "src/ui/app_background/session_tasks/identity_resolve.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/local_store/account_session_store.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::session_tasks {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;
using veltra::testing::FakeScript;

class SessionRenewal : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static void store(std::optional<std::int64_t> expires_at = std::nullopt) {
    models::AccountSession session;
    session.set_tavikaccountid("tavikaccountid7");
    session.set_email("a@b.test");
    session.set_access_token("old");
    session.set_refresh_token("r1");
    if (expires_at) session.set_expires_at(*expires_at);
    app_client_store::set_value(session);
  }
  static json merged(const char* access, std::optional<std::int64_t> expires_at) {
    json m = {{"tavikaccountid", "tavikaccountid7"},
              {"email", "a@b.test"},
              {"access_token", access},
              {"refresh_token", "r2"},
              {"pin_required", false}};
    if (expires_at) m["expires_at"] = *expires_at;
    return m;
  }

  // Starts one renewal; its outcome lands in the returned slot.
  std::shared_ptr<std::optional<bool>> start() {
    auto out = std::make_shared<std::optional<bool>>();
    scope_.spawn([](std::shared_ptr<std::optional<bool>> out) -> veltra::Task<void> {
      *out = co_await ensure_fresh_session_async();
    }(out));
    veltra::testing::run_until_idle();
    return out;
  }
  FakeScript& only_script() {
    EXPECT_EQ(page_.scripts().size(), 1u);
    return *page_.last();
  }

  veltra::testing::VirtualClock clock_;
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::TaskScope scope_;
};

TEST_F(SessionRenewal, TheScriptCarriesTheStoredSessionTheMarginAndTheUrl) {
  store(1767226200);
  start();
  const std::string& source = only_script().source();
  EXPECT_THAT(source, HasSubstr("const marginSecs = 600;"));
  EXPECT_THAT(source, HasSubstr(R"(\"refresh_token\":\"r1\",\"expires_at\":1767226200)"));
  EXPECT_THAT(source, HasSubstr("/session\";"));
}

TEST_F(SessionRenewal, ARenewedSessionIsStoredAndAnnounced) {
  store();
  const auto epoch = models::peek_session_epoch();
  auto ok = start();
  only_script().page_return({{"ok", true}, {"reason", "refreshed"}, {"merged", merged("a2", std::nullopt)}});
  veltra::testing::run_until_idle();
  EXPECT_EQ(*ok, true);
  const auto stored = app_client_store::get_value<models::AccountSession>();
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->access_token(), "a2");
  EXPECT_EQ(stored->refresh_token(), "r2");
  EXPECT_FALSE(stored->has_expires_at()) << "an answer without expiry drops it";
  EXPECT_EQ(local_store::get_string_value("app_auth_status"), "Signed in.");
  EXPECT_GT(models::peek_session_epoch(), epoch);
  ASSERT_EQ(page_.scripts().size(), 2u);
  EXPECT_THAT(page_.last()->source(), HasSubstr("app-auth-updated"));
}

TEST_F(SessionRenewal, AnswersThatStoreNothing) {
  struct Case {
    const char* what;
    json answer;
    bool ok;
  } cases[] = {
      {"still fresh", {{"ok", true}, {"reason", "still_fresh"}, {"expires_at", 1767229999}}, true},
      {"refused", {{"ok", false}, {"reason", "http_401"}, {"refused_body", json::object()}}, false},
      {"no token", {{"ok", false}, {"reason", "no_token_in_resp"}}, false},
      {"ok not true", {{"ok", "true"}, {"reason", "refreshed"}}, false},
      {"merged undecodable", {{"ok", true}, {"merged", {{"access_token", 5}}}}, true},
      {"not an object", json::array(), false},
  };
  for (const Case& c : cases) {
    store();
    page_.on_evaluate([&](FakeScript& script) { script.page_return(c.answer); });
    auto ok = start();
    EXPECT_EQ(*ok, c.ok) << c.what;
    EXPECT_EQ(app_client_store::get_value<models::AccountSession>()->access_token(), "old") << c.what;
    EXPECT_FALSE(local_store::get_string_value("app_auth_status")) << c.what;
  }
  EXPECT_FALSE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
}

TEST_F(SessionRenewal, ABannedRefusalRaisesTheBanWall) {
  store();
  auto ok = start();
  only_script().page_return({{"ok", false},
                             {"reason", "http_403"},
                             {"refused_body", {{"error", "account_banned"}, {"message", "Banned."}}}});
  veltra::testing::run_until_idle();
  EXPECT_EQ(*ok, false);
  ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
  EXPECT_FALSE(identity::load_account_session()) << "the ban signs out";
}

TEST_F(SessionRenewal, NothingIsSentWhileSignedOut) {
  EXPECT_EQ(*start(), false) << "no session";
  store();
  local_store::put_string_value("tavikaccountid_signed_out_at", "1767225600000");
  EXPECT_EQ(*start(), false) << "stamped";
  EXPECT_TRUE(page_.scripts().empty());
}

// A renewal that finishes after a sign-out would otherwise remove the stamp
// and sign the user back in.
TEST_F(SessionRenewal, ASignOutWhileTheScriptRunsWins) {
  for (bool ban : {false, true}) {
    store();
    auto ok = start();
    auto& script = *page_.last();
    if (ban) {
      api::end_session_on_ban();
    } else {
      session::sign_out();
    }
    store();  // a late writer puts the old session back; the stamp still hides it
    script.page_return({{"ok", true}, {"reason", "refreshed"}, {"merged", merged("a2", 1767229999)}});
    veltra::testing::run_until_idle();
    EXPECT_EQ(*ok, false) << ban;
    EXPECT_TRUE(local_store::get_string_value("tavikaccountid_signed_out_at")) << ban << ": the stamp stays";
    EXPECT_FALSE(identity::load_account_session()) << ban;
    EXPECT_EQ(app_client_store::get_value<models::AccountSession>()->access_token(), "old") << ban;
    app_client_store::testing::start_fresh_account();
  }
}

// The service spends the refresh token it was sent: its answer is kept
// whenever the stored session is still the one renewed.
TEST_F(SessionRenewal, TheAnswerIsKeptUnlessTheStoredSessionChangedMeanwhile) {
  struct Case {
    const char* what;
    std::function<void()> meanwhile;
    const char* access_after;
  } cases[] = {
      {"an epoch raised without a session change", [] { models::bump_session_epoch(); }, "a2"},
      {"another account signed in",
       [] {
         models::AccountSession other;
         other.set_tavikaccountid("tavikaccountid8");
         other.set_access_token("other");
         other.set_refresh_token("r-other");
         session::store_session(other, "Signed in.");
       },
       "other"},
  };
  for (const Case& c : cases) {
    store();
    auto ok = start();
    auto& script = *page_.last();
    c.meanwhile();
    script.page_return({{"ok", true}, {"reason", "refreshed"}, {"merged", merged("a2", 1767229999)}});
    veltra::testing::run_until_idle();
    EXPECT_EQ(app_client_store::get_value<models::AccountSession>()->access_token(), c.access_after)
        << c.what;
    EXPECT_EQ(*ok, std::string_view(c.access_after) == "a2") << c.what;
    app_client_store::testing::start_fresh_account();
  }
}

TEST_F(SessionRenewal, OverlappingCallsSendOneRequestAndShareItsOutcome) {
  store();
  auto first = start();
  auto second = start();
  ASSERT_EQ(page_.scripts().size(), 1u) << "the rotating refresh token is spent once";
  EXPECT_FALSE(*second);
  page_.last()->page_return({{"ok", true}, {"reason", "refreshed"}, {"merged", merged("a2", std::nullopt)}});
  veltra::testing::run_until_idle();
  EXPECT_EQ(*first, true);
  EXPECT_EQ(*second, true);
  page_.on_evaluate([](FakeScript& script) {
    script.page_return({{"ok", true}, {"reason", "still_fresh"}});
  });
  EXPECT_EQ(*start(), true) << "the next call renews on its own";
  EXPECT_EQ(page_.scripts().size(), 3u);  // renewal, announcement, renewal
}

TEST_F(SessionRenewal, TheHeartbeatChecksEveryFiveMinutesStartingFiveMinutesAfterStart) {
  store();
  page_.on_evaluate([](FakeScript& script) {
    script.page_return({{"ok", true}, {"reason", "still_fresh"}});
  });
  {
    veltra::TaskScope scope;
    scope.spawn(session_heartbeat_task());
    veltra::testing::run_until_idle();
    EXPECT_EQ(page_.scripts().size(), 0u) << "no check at start";
    clock_.advance(299'999);
    EXPECT_EQ(page_.scripts().size(), 0u);
    clock_.advance(1);
    EXPECT_EQ(page_.scripts().size(), 1u);
    clock_.advance(299'999);
    EXPECT_EQ(page_.scripts().size(), 1u);
    clock_.advance(1);
    EXPECT_EQ(page_.scripts().size(), 2u);
  }
  clock_.advance(900'000);
  EXPECT_EQ(page_.scripts().size(), 2u) << "the heartbeat ends with its scope";
}

TEST_F(SessionRenewal, AHeartbeatRenewalThePageNeverAnswersEndsAndTheNextIsSent) {
  store();
  const std::int64_t period = std::chrono::milliseconds(kSessionHeartbeatPeriod).count();
  const std::int64_t limit = std::chrono::milliseconds(accounts_api::kRenewalScriptLimit).count();
  veltra::TaskScope scope;
  scope.spawn(session_heartbeat_task());
  veltra::testing::run_until_idle();
  clock_.advance(period);
  ASSERT_EQ(page_.scripts().size(), 1u);
  clock_.advance(limit - 1);
  EXPECT_FALSE(page_.last()->channel().resolved());
  clock_.advance(1);
  EXPECT_TRUE(page_.last()->channel().resolved()) << "the wait ends at the limit";
  // The heartbeat sleeps again from there, and the slot is free.
  clock_.advance(period);
  EXPECT_EQ(page_.scripts().size(), 2u) << "the next renewal is sent";
}

TEST_F(SessionRenewal, TheIdentityRoundsEndAfterTwentyTwoQuietSeconds) {
  store();
  bool done = false;
  scope_.spawn([](bool* done) -> veltra::Task<void> {
    co_await identity_resolve_task();
    *done = true;
  }(&done));
  veltra::testing::run_until_idle();
  clock_.advance(21'999);
  EXPECT_FALSE(done);
  clock_.advance(1);
  EXPECT_TRUE(done);
  EXPECT_TRUE(page_.scripts().empty()) << "no request";
}

}  // namespace
}  // namespace tavik::session_tasks
