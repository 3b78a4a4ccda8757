/*
 * Drives finish_oauth_callback against a fake page and checks what each answer leaves in the
 * device store, the status line and the page's list of evaluated scripts. answer() builds a
 * complete message, and finish() starts the task, delivers that message or drops it, and expects
 * the task to end. The client state is written straight to the store, because no browser sign-in
 * is begun here. Script counts show whether the reader was evaluated and whether the page was told
 * afterwards, so they are compared with a count taken just before each callback.
 */
#include "src/ui/app_background/session_tasks/oauth_callback_finish.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "src/models/session_epoch.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/pending_signup.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/session/store_session.h"
#include "veltra/spawn.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"

namespace tavik::session_tasks {
namespace {

using Json = nlohmann::json;
// Spelled out here instead of taken from login::kNotStartedHere, so a change to the wording shown
// to the user fails these tests.
constexpr const char* kNotHere = "That sign-in wasn't started on this device. Please sign in again.";

// What the callback reader sends: every field, as JSON text.
std::string answer(Json fields) {
  // The defaults describe a refusal with no text and no state, so a case names just the fields
  // that matter to it. For example, {"message", "not_on_allowlist"} alone becomes a full refusal
  // whose state is blank.
  Json base = {{"ok", false}, {"message", ""},       {"session", nullptr},
               {"kind", ""},  {"pending_token", ""}, {"pending_email", ""},
               {"error", ""}, {"state", ""},         {"appeal_token", ""}};
  // update() replaces top-level fields whole: a given "session" object takes the place of the null
  // and is not filled up with missing members.
  base.update(fields);
  return base.dump();
}

// Holds the fake page and the scope in which the task runs, and gives each test an account store
// of its own.
class OAuthCallbackFinish : public ::testing::Test {
 protected:
  // The store outlives a single test, so it is reset on both sides: nothing is inherited from an
  // earlier test and nothing is left for a later one.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Runs the finish with the reader's message (none: the page dropped it).
  void finish(std::optional<Json> message) {
    // Use this while signed out. With a session stored the task returns before it evaluates a
    // script, and the source check below would look at some other script.
    scope_.spawn(finish_oauth_callback("reader();"));
    // Carries the task up to its wait for the reader's message, so the script exists before it is
    // inspected or answered.
    veltra::testing::run_until_idle();
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_EQ(page_.last()->source(), "reader();");
    if (message)
      page_.last()->page_send(*message);
    else
      page_.last()->page_drop();
    veltra::testing::run_until_idle();
    // Shows that the task ended after one message or a drop and is not waiting for another.
    EXPECT_EQ(scope_.live_count(), 0u);
  }
  static std::string status() { return local_store::get_string_value("app_auth_status").value_or("<none>"); }

  // Members are destroyed in reverse order: the scope goes first, while the page is still
  // installed.
  veltra::testing::FakeDocument page_;
  veltra::DocumentInstallation installed_{page_};
  veltra::TaskScope scope_;
};

// Takes one callback through each branch: landings with a matching state, landings refused for
// their state, refusals by the service, and answers that are accepted but hold nothing to store.
TEST_F(OAuthCallbackFinish, EachKindOfCallback) {
  // The PIN flag is set so that the stored session can be checked for it; losing it on the way to
  // the store would drop the PIN that is owed.
  const Json session = {{"access_token", "tok"}, {"refresh_token", "r"}, {"pin_required", true}};
  struct Case {
    const char* what;
    std::optional<std::string> stored_state;
    Json fields;
    std::string status;
    bool session_stored;
    bool pending_stored;
    bool state_kept = false;
  } cases[] = {
      {"a packed or exchanged session",
       "s1",
       {{"ok", true}, {"message", "Signed in."}, {"session", session}, {"state", "s1"}},
       "Signed in.",
       true,
       false},
      {"the state echoed with spaces",
       " s1",
       {{"ok", true}, {"session", session}, {"state", "s1 "}},
       "Signed in.",
       true,
       false},
      {"a pending sign-up",
       "s1",
       {{"ok", true},
        {"kind", "pending"},
        {"pending_token", "p"},
        {"pending_email", "a@b.test"},
        {"state", "s1"}},
       "<none>",
       false,
       true},
      {"a pending sign-up without an address",
       "s1",
       {{"ok", true}, {"kind", "pending"}, {"pending_token", "p"}, {"state", "s1"}},
       "<none>",
       false,
       false},
      // A callback with another state leaves the sign-in in progress alone.
      {"a wrong state",
       "s1",
       {{"ok", true}, {"session", session}, {"state", "s2"}},
       kNotHere,
       false,
       false,
       true},
      {"no stored state",
       std::nullopt,
       {{"ok", true}, {"session", session}, {"state", "s1"}},
       kNotHere,
       false,
       false},
      {"no echoed state",
       "s1",
       {{"ok", true}, {"kind", "pending"}, {"pending_token", "p"}, {"pending_email", "e"}},
       kNotHere,
       false,
       false,
       true},
      // Refusals need no state.
      {"an error token", std::nullopt, {{"message", "not_on_allowlist"}}, "not_on_allowlist", false, false},
      {"the ban text",
       std::nullopt,
       {{"message", "Your account has been banned."}},
       "Your account has been banned.",
       false,
       false},
      {"no session came back",
       "s1",
       {{"message", "Could not finish sign in."}, {"state", "s1"}},
       "Could not finish sign in.",
       false,
       false},
      {"ok with a blank token",
       "s1",
       {{"ok", true}, {"session", {{"access_token", " "}}}, {"state", "s1"}},
       "<none>",
       false,
       false},
  };
  for (const auto& c : cases) {
    // Without this reset the session stored by the first case would make the following callbacks
    // return at the signed-in check, before any reader runs.
    app_client_store::testing::start_fresh_account();
    if (c.stored_state) local_store::put_string_value("app_oauth_client_state", *c.stored_state);
    const auto scripts = page_.scripts().size();
    finish(answer(c.fields));
    EXPECT_EQ(status(), c.status) << c.what;
    auto stored = identity::load_account_session();
    EXPECT_EQ(stored.has_value(), c.session_stored) << c.what;
    if (stored) EXPECT_TRUE(stored->pin_required()) << c.what;
    EXPECT_EQ(login::load_pending_signup().has_value(), c.pending_stored) << c.what;
    // Checks presence, not value: a refused landing leaves the key in place, and a matching one
    // removes it.
    EXPECT_EQ(local_store::get_string_value("app_oauth_client_state").has_value(), c.state_kept) << c.what;
    // The reader, then "app-auth-updated".
    ASSERT_EQ(page_.scripts().size(), scripts + 2) << c.what;
    EXPECT_NE(page_.last()->source().find("app-auth-updated"), std::string::npos);
  }
}

// The state is good for one landing: the first callback removes "s1", so the same echoed value has
// nothing to match the second time.
TEST_F(OAuthCallbackFinish, ASecondCallbackFindsTheStateConsumed) {
  local_store::put_string_value("app_oauth_client_state", "s1");
  finish(answer({{"ok", true}, {"session", {{"access_token", "first"}}}, {"state", "s1"}}));
  EXPECT_EQ(identity::load_account_session()->access_token(), "first");
  // Removing the session alone lets the second callback get past the signed-in check and reach the
  // state check. A full wipe would also clear the client state and hide whether the first landing
  // had used it up.
  app_client_store::remove_value("tavikaccountid_session");  // signed out again, not by the wipe
  finish(answer({{"ok", true}, {"session", {{"access_token", "second"}}}, {"state", "s1"}}));
  EXPECT_FALSE(identity::load_account_session());
  EXPECT_EQ(status(), kNotHere);
}

// Tries a landing whose state would match and then a refusal, both while another account is signed
// in.
TEST_F(OAuthCallbackFinish, NoCallbackReplacesOrDisturbsALiveSession) {
  // An abandoned browser sign-in, then an e-mail sign-in as another account.
  local_store::put_string_value("app_oauth_client_state", "abandoned");
  models::AccountSession live;
  live.set_tavikaccountid("tavikaccountidV");
  live.set_access_token("tok-v");
  live.set_refresh_token("ref-v");
  session::store_session(live, "Signed in.");
  EXPECT_FALSE(local_store::get_string_value("app_oauth_client_state")) << "the sign-in voids the browser's";
  const auto epoch = models::peek_session_epoch();

  // Put back by hand so that the first callback could pass the state check; what stops it is the
  // live session.
  local_store::put_string_value("app_oauth_client_state", "abandoned");  // as if still there
  for (const Json& fields :
       {Json{{"ok", true},
             {"session", {{"tavikaccountid", "tavikaccountidW"}, {"access_token", "tok-w"}}},
             {"state", "abandoned"}},
        Json{{"message", "not_on_allowlist"}, {"state", "other"}}}) {
    const auto scripts = page_.scripts().size();
    // finish() does not fit here, since it expects a reader script to answer. The fields are put
    // into the script text instead, and that script must never be evaluated.
    scope_.spawn(finish_oauth_callback("reader(" + fields.dump() + ");"));
    veltra::testing::run_until_idle();
    // An unchanged count rules out the "app-auth-updated" script as well as the reader.
    EXPECT_EQ(page_.scripts().size(), scripts) << "not even read: its tokens stay unexchanged";
  }
  // The first callback echoed this very value, so its survival shows that the refusal came before
  // the state was consumed.
  EXPECT_EQ(local_store::get_string_value("app_oauth_client_state"), "abandoned");
  EXPECT_EQ(identity::load_account_session()->access_token(), "tok-v");
  EXPECT_EQ(models::peek_session_epoch(), epoch) << "a refusal leaves work of the session alone";
  EXPECT_EQ(status(), "Signed in.");
}

// Covers a dropped page, text that is not JSON, an object sent where JSON text is expected, and
// two fields of the wrong type: "ok" as text and an access token as a number.
TEST_F(OAuthCallbackFinish, AnAnswerThatDoesNotDecodeChangesNothing) {
  local_store::put_string_value("app_oauth_client_state", "s1");
  const auto epoch = models::peek_session_epoch();
  for (std::optional<Json> message :
       {std::optional<Json>(), std::optional<Json>("{not json"), std::optional<Json>(Json{{"ok", true}}),
        std::optional<Json>(answer({{"ok", "yes"}})),
        std::optional<Json>(answer({{"session", {{"access_token", 5}}}}))}) {
    const auto scripts = page_.scripts().size();
    finish(message);
    // The one added script is the reader.
    EXPECT_EQ(page_.scripts().size(), scripts + 1);  // no "app-auth-updated"
  }
  // The state is still there, so the sign-in in progress can be finished by a later, readable
  // callback.
  EXPECT_EQ(local_store::get_string_value("app_oauth_client_state"), "s1");
  EXPECT_EQ(models::peek_session_epoch(), epoch);
  EXPECT_FALSE(identity::load_account_session());
}

}  // namespace
}  // namespace tavik::session_tasks
