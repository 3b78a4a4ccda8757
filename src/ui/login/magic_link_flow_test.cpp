/*
 * Plays the page's part for the e-mail sign-in flow: a fake document collects the scripts the flow
 * runs, and the tests answer them by hand. start() spawns a flow past the pre-check and answers
 * its start script, which normally leaves one poll waiting; answer_poll() answers the newest poll
 * and lets the flow run on. Time is virtual, so pauses end only when a test advances the clock.
 * Results are read from the fixture's cells, the local store and the number of flows still alive
 * in the scope.
 */
#include "src/ui/login/magic_link_flow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/models/session_epoch.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {
namespace {

using veltra::testing::FakeScript;
using Json = nlohmann::json;

// Spelled out again because the flow's own constant sits in an unnamed namespace and cannot be
// reached from here.
constexpr const char* kAttemptKey = "app_magic_attempt_id";

// A successful start answer; tests vary the attempt id to tell two flows apart, or the code to
// check what is shown.
Json started(std::string attempt = "a1", std::string pin = "123456") {
  return {{"ok", true},
          {"message", "Sign-in link sent. Check your email and open it to continue."},
          {"magic_pin", pin},
          {"attempt_id", attempt}};
}

class MagicLinkFlow : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // The flows are cancelled before the store is emptied, so none of them is left to act on the
  // next test's data.
  void TearDown() override {
    scope_.cancel_all();
    app_client_store::testing::start_fresh_account();
  }

  MagicLinkSignals signals() {
    return {veltra::Signal<bool>(waiting_.ref()), veltra::Signal<std::string>(status_.ref()),
            veltra::Signal<std::optional<std::string>>(error_.ref()),
            veltra::Signal<std::string>(code_.ref()), veltra::Signal<bool>(busy_.ref())};
  }
  MagicLinkSignals s() { return signals(); }

  // Starts a flow past the pre-check and answers its start script.
  void start(Json start_answer = started(), std::optional<BanPrecheckResponse> precheck = std::nullopt) {
    // The flow only ever clears this flag, so it is raised here as a send in progress would have
    // it.
    busy().set(true);
    scope_.spawn(run_magic_link_flow("a@b.test", signals(), std::move(precheck)));
    veltra::testing::run_until_idle();
    // Takes the newest start script, so a second start() in one test answers its own flow and not
    // the first. Needs the flow to have reached its start script; a banned pre-check would leave
    // none to take.
    auto script = scripts_with("const startUrl")->back();
    script->page_return(std::move(start_answer));
    veltra::testing::run_until_idle();
  }

  // Finds scripts by a piece of their source and keeps them in the order they were run, so back()
  // is the newest. Callers that use back() need at least one match. The list is built afresh on
  // each call and does not follow later scripts.
  std::unique_ptr<std::vector<std::shared_ptr<FakeScript>>> scripts_with(std::string_view marker) const {
    auto found = std::make_unique<std::vector<std::shared_ptr<FakeScript>>>();
    for (const auto& script : page_.scripts())
      if (script->source().find(marker) != std::string::npos) found->push_back(script);
    return found;
  }
  std::size_t polls() const { return scripts_with("const pollUrl")->size(); }
  std::shared_ptr<FakeScript> last_poll() const { return scripts_with("const pollUrl")->back(); }
  std::size_t auth_updates() const { return scripts_with("app-auth-updated")->size(); }
  // Returns with the flow at its next stop: a new poll, a pause on the virtual clock, or its end.
  void answer_poll(Json answer) {
    last_poll()->page_return(std::move(answer));
    veltra::testing::run_until_idle();
  }

  veltra::Signal<bool> busy() { return veltra::Signal<bool>(busy_.ref()); }
  bool waiting() const { return veltra::Signal<bool>(waiting_.ref()).peek(); }
  std::string status() const { return veltra::Signal<std::string>(status_.ref()).peek(); }
  std::string code() const { return veltra::Signal<std::string>(code_.ref()).peek(); }
  std::optional<std::string> error() const {
    return veltra::Signal<std::optional<std::string>>(error_.ref()).peek();
  }
  bool is_busy() const { return veltra::Signal<bool>(busy_.ref()).peek(); }

  veltra::testing::VirtualClock clock_;
  veltra::testing::FakeDocument page_;
  // Declared after the page it installs, so it is destroyed before that page.
  veltra::DocumentInstallation installed_{page_};
  veltra::detail::OwnedCell<bool> waiting_{false};
  veltra::detail::OwnedCell<std::string> status_{std::string()};
  veltra::detail::OwnedCell<std::optional<std::string>> error_{std::nullopt};
  veltra::detail::OwnedCell<std::string> code_{std::string()};
  veltra::detail::OwnedCell<bool> busy_{false};
  // Declared last and therefore destroyed first, before the cells, page and clock that its flows
  // use.
  veltra::TaskScope scope_;
};

TEST_F(MagicLinkFlow, ABannedPrecheckRaisesTheBanWallAndSendsNothing) {
  BanPrecheckResponse banned;
  banned.set_banned(true);
  banned.set_message("Banned for spam.");
  busy().set(true);
  scope_.spawn(run_magic_link_flow("a@b.test", signals(), banned));
  veltra::testing::run_until_idle();
  // No script at all means the start request was never made, so no link was mailed.
  EXPECT_TRUE(page_.scripts().empty());
  ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
  EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->message, "Banned for spam.");
  EXPECT_FALSE(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->appeal_token);
  EXPECT_EQ(status(), "");
  EXPECT_EQ(code(), "");
  EXPECT_FALSE(is_busy());

  // A pre-check that said "not banned", or failed, goes on to the start.
  start(started(), BanPrecheckResponse{});
  EXPECT_TRUE(waiting());
}

TEST_F(MagicLinkFlow, StartAnswersDecideTheErrorLineOrTheWait) {
  // `page` plays the page's reply to the start script, `error` is the expected error line, and no
  // error means the flow must be waiting.
  struct Case {
    const char* what;
    std::function<void(FakeScript&)> page;
    std::optional<std::string> error;
    std::string code;
  } cases[] = {
      {"no attempt",
       [](FakeScript& s) {
         s.page_return({{"ok", false}, {"message", "Could not send sign-in link."}});
       },
       "Could not send sign-in link.", ""},
      {"service error",
       [](FakeScript& s) {
         s.page_return({{"ok", false}, {"message", "Too many requests"}});
       },
       "Too many requests", ""},
      {"script threw", [](FakeScript& s) { s.page_throw("boom"); }, "Could not start sign in.", ""},
      {"not an object", [](FakeScript& s) { s.page_return(42); }, "Could not read sign-in response.", ""},
      {"empty pin", [](FakeScript& s) { s.page_return(started("a1", "")); }, std::nullopt, ""},
      {"pin", [](FakeScript& s) { s.page_return(started("a1", "654321")); }, std::nullopt, "654321"},
  };
  for (const auto& c : cases) {
    app_client_store::testing::start_fresh_account();
    busy().set(true);
    scope_.spawn(run_magic_link_flow("a@b.test", signals(), std::nullopt));
    veltra::testing::run_until_idle();
    // The start script is the only one this round has run so far, so the last script is the one to
    // answer.
    c.page(*page_.last());
    veltra::testing::run_until_idle();
    EXPECT_EQ(error(), c.error) << c.what;
    // An empty code still counts as a successful start: the screen waits and shows no code.
    EXPECT_EQ(waiting(), !c.error) << c.what;
    EXPECT_EQ(code(), c.code) << c.what;
    EXPECT_FALSE(is_busy()) << c.what;
    // The code is read back once.
    EXPECT_FALSE(local_store::get_string_value("app.magic_pin")) << c.what;
    // The successful cases leave a flow with a poll open, which must not run on into the next
    // round.
    scope_.cancel_all();
    veltra::Signal<bool>(waiting_.ref()).set(false);
    // The cells outlive the round and the flow does not clear an old error when it starts, so it
    // would show up in the next case.
    veltra::Signal<std::optional<std::string>>(error_.ref()).set(std::nullopt);
  }
}

TEST_F(MagicLinkFlow, ThePollScriptCarriesTheAttemptQuoted) {
  start(started("a\"</script>\u2028"));
  ASSERT_EQ(polls(), 1u);
  EXPECT_NE(last_poll()->source().find(R"(const attemptId = "a\"\u003c/script>\u2028";)"), std::string::npos)
      << last_poll()->source();
}

TEST_F(MagicLinkFlow, ASessionLandsOnce) {
  // Planted so that the landing has something to remove.
  local_store::put_string_value("app_pending_signup", "stale");
  start();
  // Counted after the start, so the comparison below measures only what the landing sends.
  const auto updates = auth_updates();
  answer_poll({{"status", "session"}, {"session", {{"access_token", "tok"}, {"tavikaccountid", "acc1"}}}});
  EXPECT_EQ(identity::signed_in_account_id(), "acc1");
  EXPECT_FALSE(load_magic_attempt_id());
  EXPECT_FALSE(local_store::get_string_value("app_pending_signup"));
  EXPECT_EQ(local_store::get_string_value("app_auth_status"), "Signed in.");
  EXPECT_EQ(auth_updates(), updates + 1);
  EXPECT_EQ(scope_.live_count(), 0u);
}

TEST_F(MagicLinkFlow, APendingSignUpIsStoredAsReceived) {
  // A mark from an earlier sign-out, which storing the pending sign-up has to remove.
  local_store::put_string_value("tavikaccountid_signed_out_at", "1");
  start();
  // Read after the start, so the rise below belongs to the landing.
  const auto epoch = models::peek_session_epoch();
  answer_poll({{"status", "pending_signup"},
               {"pending_signup_token", " p1 "},
               {"email", "a@b.test "},
               {"display_name_hint", "Ann"}});
  auto pending = load_pending_signup();
  ASSERT_TRUE(pending);
  // The spaces survive: the flow trims only to test for blank values, not to store them.
  EXPECT_EQ(pending->token(), " p1 ");
  EXPECT_EQ(pending->email(), "a@b.test ");
  EXPECT_EQ(pending->display_name_hint(), "Ann");
  EXPECT_FALSE(local_store::get_string_value("tavikaccountid_signed_out_at"));
  EXPECT_FALSE(load_magic_attempt_id());
  EXPECT_GT(models::peek_session_epoch(), epoch);
  EXPECT_EQ(scope_.live_count(), 0u);
}

TEST_F(MagicLinkFlow, BannedAndExpiredEndTheWait) {
  const std::string fallback = "Your account has been banned. Please contact " +
                               config::app_config().support.email + " with your tavikaccountid to appeal.";
  // The expired case stands last because the error cell is not reset between rounds; placed
  // earlier, its message would fail the cases that expect none.
  struct Case {
    Json answer;
    std::optional<std::string> ban_message;
    std::optional<std::string> appeal;
    std::optional<std::string> error;
  } cases[] = {
      {{{"status", "banned"}, {"message", "  "}}, fallback, std::nullopt, std::nullopt},
      {{{"status", "banned"}, {"message", "No."}, {"appeal_token", "ap"}}, "No.", "ap", std::nullopt},
      {{{"status", "expired"}}, std::nullopt, std::nullopt, "That sign-in link expired. Send a new one."},
  };
  for (const auto& c : cases) {
    app_client_store::testing::start_fresh_account();
    start();
    answer_poll(c.answer);
    EXPECT_FALSE(waiting()) << c.answer;
    EXPECT_EQ(code(), "");
    EXPECT_EQ(status(), "");
    EXPECT_EQ(error(), c.error);
    EXPECT_FALSE(load_magic_attempt_id());
    EXPECT_FALSE(identity::load_account_session());
    if (c.ban_message) {
      ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
      EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->message, *c.ban_message);
      EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->appeal_token, c.appeal);
    }
    EXPECT_EQ(scope_.live_count(), 0u);
  }
}

// Covers a blank access token, a missing session, an empty sign-up token, a status that is no
// string and an answer that is no object. Each must store nothing and be retried after the failure
// pause.
TEST_F(MagicLinkFlow, BlankLandingsCountAsFailedPolls) {
  for (Json answer :
       {Json{{"status", "session"}, {"session", {{"access_token", " "}}}}, Json{{"status", "session"}},
        Json{{"status", "pending_signup"}, {"pending_signup_token", ""}, {"email", "a@b.test"}},
        Json{{"status", 7}}, Json("text")}) {
    app_client_store::testing::start_fresh_account();
    start();
    const auto before = polls();
    answer_poll(answer);
    EXPECT_EQ(polls(), before) << answer;  // paused
    // One millisecond short of the 2000 ms pause nothing has been sent; the next one brings
    // exactly one more poll.
    clock_.advance(1999);
    EXPECT_EQ(polls(), before) << answer;
    clock_.advance(1);
    EXPECT_EQ(polls(), before + 1) << answer;
    EXPECT_FALSE(identity::load_account_session());
    EXPECT_FALSE(load_pending_signup());
    scope_.cancel_all();
  }
}

TEST_F(MagicLinkFlow, AnAnswerAfterTheAttemptWasRemovedIsIgnored) {
  start();
  app_client_store::remove_value(kAttemptKey);  // "Change email" while the poll is held
  answer_poll({{"status", "session"}, {"session", {{"access_token", "tok"}}}});
  EXPECT_FALSE(identity::load_account_session());
  // The ignored answer counts as a failed poll, so the flow is still in its 2000 ms pause. Only
  // after that does it see that the key is gone and end, without polling again.
  EXPECT_EQ(scope_.live_count(), 1u);
  clock_.advance(2000);
  EXPECT_EQ(scope_.live_count(), 0u);
  EXPECT_EQ(polls(), 1u);
}

TEST_F(MagicLinkFlow, AResendStopsTheOlderFlow) {
  start(started("old"));
  auto old_poll = last_poll();
  start(started("new"));
  ASSERT_EQ(polls(), 2u);
  // The stored attempt is "new" by now, so this session belongs to a replaced flow and must not
  // sign anyone in.
  old_poll->page_return({{"status", "session"}, {"session", {{"access_token", "stale"}}}});
  veltra::testing::run_until_idle();
  EXPECT_FALSE(identity::load_account_session());
  // Lets the older flow finish its pause and find the newer id; the newer flow is still held on
  // its own poll.
  clock_.advance(2000);
  EXPECT_EQ(scope_.live_count(), 1u);  // only the newer flow
  answer_poll({{"status", "session"}, {"session", {{"access_token", "fresh"}}}});
  ASSERT_TRUE(identity::load_account_session());
  EXPECT_EQ(identity::load_account_session()->access_token(), "fresh");
}

TEST_F(MagicLinkFlow, FortyOneFailuresInARowEndTheFlowAndAPendingResetsTheCount) {
  start();
  const std::int64_t began = clock_.monotonic_ms();
  // Forty failures are the most the flow puts up with, so it is still polling after this loop.
  for (int i = 0; i < 40; ++i) {
    answer_poll({{"status", "network_error"}});
    clock_.advance(2000);
  }
  answer_poll({{"status", "pending"}});  // the count starts again
  // The pending answer came at once, so the whole 1000 ms spacing has to pass before the next
  // poll.
  clock_.advance(1000);
  for (int i = 0; i < 40; ++i) {
    answer_poll({{"status", "network_error"}});
    clock_.advance(2000);
  }
  EXPECT_EQ(scope_.live_count(), 1u);
  answer_poll({{"status", "network_error"}});  // the 41st in a row
  // The clock was not advanced after the last answer: giving up takes no pause.
  EXPECT_EQ(scope_.live_count(), 0u);
  // 40 failures, 1 pending, 40 failures and the final one make 82 polls.
  EXPECT_EQ(polls(), 82u);
  // 40 pauses of 2000 ms, one spacing of 1000 ms and 40 more pauses make 161000 ms.
  EXPECT_EQ(clock_.monotonic_ms() - began, 161000);
  EXPECT_TRUE(waiting());  // the screen keeps its wait; the user can resend
}

TEST_F(MagicLinkFlow, PollsStartAtLeastOneSecondApartButAHeldAnswerAddsNoPause) {
  start();
  answer_poll({{"status", "pending"}});  // answered at once
  EXPECT_EQ(polls(), 1u);
  clock_.advance(999);
  EXPECT_EQ(polls(), 1u);
  clock_.advance(1);
  EXPECT_EQ(polls(), 2u);

  // Longer than the 1000 ms spacing, so the next poll goes out as soon as this one is answered,
  // with no further advance of the clock.
  clock_.advance(1500);  // the service held this one
  answer_poll({{"status", "pending"}});
  EXPECT_EQ(polls(), 3u);
}

TEST_F(MagicLinkFlow, LeavingTheWaitingStateStopsTheFlow) {
  start();
  // The attempt key stays in place, so it is the signal alone that ends the flow. The open poll is
  // still answered and its spacing waited out before the loop looks at the signal again.
  veltra::Signal<bool>(waiting_.ref()).set(false);
  answer_poll({{"status", "pending"}});
  clock_.advance(1000);
  EXPECT_EQ(scope_.live_count(), 0u);
  EXPECT_EQ(polls(), 1u);
}

}  // namespace
}  // namespace tavik::login
