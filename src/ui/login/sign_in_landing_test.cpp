/*
 * Runs the landing task against a fake page and checks what ends up in the store and in the
 * screen's signals. A test first fills the store; run() then starts the task, lets it reach the
 * page, answers in the page's place and lets it finish. The landing helper fills in the answer's
 * members, so a test names just the ones it is about. The store lives outside the fixture, which
 * is why a fresh account is started before and after each test.
 */
#include "src/ui/login/sign_in_landing.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "config/app_config.h"
#include "src/models/session_epoch.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/signal.h"

namespace tavik::login {
namespace {

using Json = nlohmann::json;
// Spelled out here instead of taken from kNotStartedHere, so a change to the shown sentence fails
// the test.
constexpr const char* kNotHere = "That sign-in wasn't started on this device. Please sign in again.";

// Members in `fields` replace the defaults of the same name. With none given, kind stays empty and
// nothing lands.
Json landing(Json fields) {
  Json base = {
      {"kind", ""},       {"pending_token", ""},    {"email", ""}, {"session", nullptr}, {"state", ""},
      {"auth_error", ""}, {"auth_error_detail", ""}};
  base.update(fields);
  return base;
}

class SignInLandingTest : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // Stops the task first, so it cannot write into the store once that has been reset.
    scope_.cancel_all();
    app_client_store::testing::start_fresh_account();
  }

  LandingSignals signals() {
    return {veltra::Signal<std::string>(status_.ref()), veltra::Signal<bool>(handed_off_.ref()),
            veltra::Signal<bool>(pin_prompt_.ref()), veltra::Signal<std::string>(pin_entry_.ref()),
            veltra::Signal<std::optional<std::string>>(pin_error_.ref())};
  }
  // Runs the landing with the page's answer (none: the script failed).
  void run(std::optional<Json> answer) {
    scope_.spawn(read_sign_in_landing(signals(), [this] { ++handed_; }));
    // The task has to reach its evaluate call before page_.last() can name the script to answer.
    veltra::testing::run_until_idle();
    if (answer)
      page_.last()->page_return(*answer);
    else
      page_.last()->page_throw("boom");
    veltra::testing::run_until_idle();
  }
  std::string status() const { return veltra::Signal<std::string>(status_.ref()).peek(); }
  bool pin_prompt() const { return veltra::Signal<bool>(pin_prompt_.ref()).peek(); }
  bool handed_off() const { return veltra::Signal<bool>(handed_off_.ref()).peek(); }

  // The order of these members matters: page_ must exist before installed_ refers to it, and
  // scope_ comes after the cells so that it is destroyed before them, while what its tasks refer
  // to still exists.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::detail::OwnedCell<std::string> status_{std::string()};
  veltra::detail::OwnedCell<bool> handed_off_{false};
  veltra::detail::OwnedCell<bool> pin_prompt_{false};
  // This and pin_error_ start with values that opening the prompt must replace, so the PIN test
  // can see both being reset.
  veltra::detail::OwnedCell<std::string> pin_entry_{std::string("12")};
  veltra::detail::OwnedCell<std::optional<std::string>> pin_error_{std::string("old")};
  veltra::TaskScope scope_;
  // A count and not a flag, so a second hand-over would show.
  int handed_ = 0;
};

TEST_F(SignInLandingTest, ASessionWithTheStoredStateLandsAndHandsOver) {
  local_store::put_string_value("app_oauth_client_state", "s1");
  // A leftover sign-up that the landed session has to clear away.
  local_store::put_string_value("app_pending_signup", "x");
  run(landing({{"kind", "session"},
               {"state", " s1 "},
               {"session", {{"access_token", "tok"}, {"expires_at", 1767229200}, {"pin_required", false}}}}));
  auto session = identity::load_account_session();
  ASSERT_TRUE(session);
  EXPECT_EQ(session->access_token(), "tok");
  EXPECT_EQ(session->expires_at(), 1767229200);
  EXPECT_FALSE(local_store::get_string_value("app_pending_signup"));
  // A stored state is good for one landing: it is gone after the match, which here also had to
  // look past the spaces in " s1 ".
  EXPECT_FALSE(local_store::get_string_value("app_oauth_client_state"));
  EXPECT_EQ(status(), "Signed in.");
  EXPECT_TRUE(handed_off());
  EXPECT_EQ(handed_, 1);
}

// The cases are, in order: no stored state, an empty stored one, an empty echo, and two states
// that differ.
TEST_F(SignInLandingTest, AStateThatIsNotThisDevicesIsRefused) {
  struct Case {
    std::optional<std::string> stored;
    std::string echoed;
  } cases[] = {{std::nullopt, "s1"}, {"", "s1"}, {"s1", ""}, {"s1", "s2"}};
  for (const auto& c : cases) {
    app_client_store::testing::start_fresh_account();
    if (c.stored) local_store::put_string_value("app_oauth_client_state", *c.stored);
    for (const char* kind : {"session", "pending"}) {
      // All that a session or a pending sign-up needs is given, so the state alone can cause the
      // refusal.
      run(landing({{"kind", kind},
                   {"state", c.echoed},
                   {"pending_token", "p"},
                   {"email", "a@b.test"},
                   {"session", {{"access_token", "tok"}}}}));
      EXPECT_FALSE(identity::load_account_session()) << c.echoed;
      EXPECT_FALSE(load_pending_signup());
      EXPECT_EQ(status(), kNotHere);
      EXPECT_EQ(handed_, 0);
    }
  }
}

TEST_F(SignInLandingTest, APendingSignUpLandsAndHandsOver) {
  local_store::put_string_value("app_oauth_client_state", "s1");
  // With this stamp set the task removes a stored session, but it must leave the pending sign-up
  // alone.
  local_store::put_string_value("tavikaccountid_signed_out_at", "5");
  const auto epoch = models::peek_session_epoch();
  run(landing({{"kind", "pending"}, {"state", "s1"}, {"pending_token", "p1"}, {"email", "a@b.test"}}));
  auto pending = load_pending_signup();
  ASSERT_TRUE(pending);
  EXPECT_EQ(pending->token(), "p1");
  EXPECT_EQ(pending->email(), "a@b.test");
  EXPECT_GT(models::peek_session_epoch(), epoch);
  EXPECT_EQ(handed_, 1);
}

TEST_F(SignInLandingTest, RefusalNotices) {
  const std::string fallback = "Your account has been banned. Please contact " +
                               config::app_config().support.email + " with your tavikaccountid to appeal.";
  struct Case {
    std::string error, detail;
    std::string status;                 // what the status line shows
    std::optional<std::string> banned;  // the ban wall's message
  } cases[] = {
      {"not_on_allowlist", "", "", std::nullopt},  // the bare token is never shown
      {"not_on_allowlist", "Not invited.", "Not invited.", std::nullopt},
      {"account_banned", "", "", fallback},
      {"account_banned", "Spam.", "", "Spam."},
  };
  for (const auto& c : cases) {
    app_client_store::testing::start_fresh_account();
    // A progress text from before the refusal, so a case that expects an empty status shows that
    // it does not linger.
    local_store::put_string_value("app_auth_status", "Opening Google sign in...");
    const auto epoch = models::peek_session_epoch();
    // kind stays empty, so show_refusal does the work and land() returns at once.
    run(landing({{"auth_error", c.error}, {"auth_error_detail", c.detail}}));
    EXPECT_EQ(status(), c.status) << c.error << c.detail;
    EXPECT_EQ(models::peek_session_epoch(), epoch) << "a refusal changes no session";
    if (c.banned) {
      ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
      EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->message, *c.banned);
    } else {
      EXPECT_FALSE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
    }
  }
}

TEST_F(SignInLandingTest, ASessionWrittenBackAfterSignOutIsDropped) {
  models::AccountSession session;
  session.set_access_token("tok");
  session::store_session(session, "Signed in.");
  // Written after the session, so the store looks like one whose session came back after the
  // sign-out.
  local_store::put_string_value("tavikaccountid_signed_out_at", "1");
  local_store::put_string_value("app_auth_status", "Signed out.");
  run(std::nullopt);  // also when the script failed
  EXPECT_FALSE(local_store::get_string_value("tavikaccountid_session"));
  EXPECT_EQ(status(), "");
  EXPECT_EQ(handed_, 0);
}

TEST_F(SignInLandingTest, ThePinRequiredSessionOpensThePromptInsteadOfHandingOver) {
  local_store::put_string_value("app_oauth_client_state", "s1");
  // The session is stored all the same; pin_required holds back the hand-over, not the landing.
  run(landing(
      {{"kind", "session"}, {"state", "s1"}, {"session", {{"access_token", "t"}, {"pin_required", true}}}}));
  EXPECT_TRUE(pin_prompt());
  EXPECT_EQ(veltra::Signal<std::string>(pin_entry_.ref()).peek(), "");
  EXPECT_FALSE(veltra::Signal<std::optional<std::string>>(pin_error_.ref()).peek());
  EXPECT_EQ(handed_, 0);
  // Once the prompt shows, a second pass changes nothing.
  run(landing(Json::object()));
  EXPECT_EQ(handed_, 0);
}

TEST_F(SignInLandingTest, NothingStoredLeavesTheScreenAsItIs) {
  run(landing(Json::object()));
  // Decodes to none, so the landing is skipped, while the decision still runs and finds nothing
  // stored.
  run(Json("not an object"));
  EXPECT_FALSE(handed_off());
  EXPECT_FALSE(pin_prompt());
  EXPECT_EQ(handed_, 0);
}

}  // namespace
}  // namespace tavik::login
