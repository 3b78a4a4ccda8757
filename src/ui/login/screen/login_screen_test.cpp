#include "src/ui/login/screen/login_screen.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "client_store/store_map.h"
#include "client_store/typed_access.h"
#include "config/app_config.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/components/web_page_frame/web_page_frame.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/login/screen/login_screen_look.h"
#include "src/ui/login/screen/testing/login_screen_pages.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/session/login_pin_check.h"
#include "src/ui/state/session/store_session.h"
#include "src/ui/state/ui_flags/full_screen_page.h"
#include "veltra/testing/test_dom.h"

namespace tavik::login {
namespace {

using Json = nlohmann::json;
using veltra::testing::FakeScript;
using veltra::testing::TestDom;

// The landing reader's answer when no sign-in has come back: empty texts and no session.
const Json kNoLanding = {
    {"kind", ""},       {"pending_token", ""},    {"email", ""}, {"session", nullptr}, {"state", ""},
    {"auth_error", ""}, {"auth_error_detail", ""}};

TEST(ResendLabel, CountsDownInMinutesAndSeconds) {
  EXPECT_EQ(resend_label(300), "Resend in 05:00");
  EXPECT_EQ(resend_label(299), "Resend in 04:59");
  // 61 / 60 and 61 % 60 are both 1, and each is padded to two digits.
  EXPECT_EQ(resend_label(61), "Resend in 01:01");
  EXPECT_EQ(resend_label(0), "Resend link");
  // A send time of 0 means no link, whatever the clock says.
  EXPECT_EQ(link_remaining_secs(0, 5), 0);
  EXPECT_EQ(link_remaining_secs(1000, 0), 300) << "before the first tick";
  // 300000 - 238500 leaves 61500 ms, which rounds up to 62 s.
  EXPECT_EQ(link_remaining_secs(1000, 1000 + 238500), 62);
  // 100 s past the link's life stops at 0 instead of going negative.
  EXPECT_EQ(link_remaining_secs(1000, 1000 + 400000), 0);
}

// Holds one mounted screen, the scripts answered on it and the counts of its callbacks. mount()
// replaces the screen but keeps the counts, so they add up over a test that mounts twice.
// Answering a script or waiting settles the DOM, so the checks after it read a finished render.
class LoginScreenTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    // Comes after the base set-up, so that no session stored by then is handed over at mount.
    app_client_store::remove_value("tavikaccountid_session");  // signed out
  }
  void TearDown() override {
    // The screen goes first: its unmount still does work, such as clearing the full-screen flag,
    // and needs the fixture beneath it.
    dom_.reset();
    StandInTest::TearDown();
  }

  void mount(bool le_mode = false, bool hold_stored_session = false) {
    LoginScreenProps props;
    props.hold_stored_session = hold_stored_session;
    props.on_signed_in = [this] { ++signed_in_; };
    props.on_open_le_login = [this] { ++le_opened_; };
    props.on_le_back = [this] { ++le_back_; };
    props.le_mode = le_mode;
    // A new page's scripts may reuse the addresses of the last page's.
    dom_.reset();
    // Answered scripts are known by address alone, so the set has to be emptied together with
    // their page.
    answered_.clear();
    dom_ = std::make_unique<TestDom>(LoginScreen, props);
    dom_->settle();
    // Also fails the test when the mount started no such reader.
    answer_script("auth_error_detail", kNoLanding);  // the landing reader at mount
  }
  // Answers the first unanswered script whose text holds `marker`.
  void answer_script(std::string_view marker, Json answer) {
    for (const auto& script : dom_->document().scripts()) {
      // Skipping answered scripts lets two that share a marker be answered in turn, one per call,
      // in the document's order.
      if (answered_.contains(script.get()) || script->source().find(marker) == std::string::npos) continue;
      answered_.insert(script.get());
      script->page_return(std::move(answer));
      dom_->settle();
      return;
    }
    // A marker that matches nothing is a failure, so an answer given before its script has started
    // does not pass unnoticed.
    FAIL() << "no script with " << marker;
  }
  // Ignores answered_: a script counts whether or not it has had its answer.
  bool script_ran(std::string_view marker) const {
    for (const auto& script : dom_->document().scripts())
      if (script->source().find(marker) != std::string::npos) return true;
    return false;
  }
  // Waits (in real time) for what the stand-in answers.
  void wait_for(const std::function<bool()>& done) {
    // Settles before each look at the condition, so that an answer which has arrived is rendered
    // first. On a timeout ASSERT_TRUE ends this helper only; the calling test runs on.
    ASSERT_TRUE(veltra::testing::run_until([&] {
      dom_->settle();
      return done();
    }));
  }

  veltra::ElementId el(std::string_view id) const {
    auto found = dom_->find_by_id(id);
    // An unknown id fails the test but still returns a default one, so use has() where absence is
    // what is being tested.
    EXPECT_TRUE(found) << id;
    return found.value_or(veltra::ElementId{});
  }
  bool has(std::string_view id) const { return dom_->find_by_id(id).has_value(); }
  // The attribute's presence decides, whatever its value, as in HTML.
  bool is_disabled(std::string_view id) const { return dom_->attribute(el(id), "disabled").has_value(); }
  std::string text(std::string_view id) const { return dom_->text(el(id)); }
  void click(std::string_view id) { dom_->click(el(id)); }
  // A landed session whose account asks for its login PIN, then the screen.
  void mount_signed_in_needing_pin() {
    sign_in(kToken);
    // This is a copy, and it needs a stored session to copy from. The PIN flag counts only once
    // the copy is stored again, which must happen before mount(), when the screen chooses between
    // handing over and asking for the PIN.
    models::AccountSession session = *app_client_store::get_value<models::AccountSession>();
    session.set_pin_required(true);
    app_client_store::set_value(session);
    mount();
  }
  void tick() { dom_->fire(el("login-agree"), "change", veltra::FormData{.value = "true", .values = {}}); }
  void type_email(std::string text) { dom_->input(el("login-email"), std::move(text)); }

  std::unique_ptr<TestDom> dom_;
  // Addresses for comparison only; the page owns the scripts.
  std::set<const FakeScript*> answered_;
  int signed_in_ = 0, le_opened_ = 0, le_back_ = 0;
};

TEST_F(LoginScreenTest, TheStoredStatusShowsUnlessItSaysSignedOut) {
  // Stored before mount() because the status signal takes its first value there.
  local_store::put_string_value("app_auth_status", "Signed out.");
  mount();
  EXPECT_FALSE(has("login-status"));
  EXPECT_TRUE(ui_flags::FULL_SCREEN_PAGE_ACTIVE.peek());
  // Unmounting must clear the flag.
  dom_.reset();
  EXPECT_FALSE(ui_flags::FULL_SCREEN_PAGE_ACTIVE.peek());
  local_store::put_string_value("app_auth_status", "Signed in.");
  mount();
  EXPECT_EQ(text("login-status"), "Signed in.");
}

TEST_F(LoginScreenTest, UntickedEverySignInIsDisabled) {
  mount();
  for (const char* id : {"login-google", "login-apple", "login-send"}) EXPECT_TRUE(is_disabled(id)) << id;
  // The dialog opens without the agreement; it is the submit button inside that waits for the
  // tick.
  dom_->click(*dom_->find_by_attribute("data-reviewer", "test2"));
  EXPECT_TRUE(is_disabled("login-reviewer-submit"));
  EXPECT_NE(text("login-reviewer-submit").find("Please tick \u201cI agree\u201d first."), std::string::npos);
  // A click on the disabled button must leave no client state behind, which shows that no sign-in
  // has begun.
  click("login-google");
  EXPECT_FALSE(local_store::get_string_value("app_oauth_client_state"));
  tick();
  for (const char* id : {"login-google", "login-apple", "login-send", "login-reviewer-submit"})
    EXPECT_FALSE(is_disabled(id)) << id;
}

TEST_F(LoginScreenTest, TheTermsLinkDoesNotToggleTheCheckbox) {
  mount();
  // Opening the terms must not count as agreeing to them, which the send button, still disabled,
  // proves.
  click("login-terms");
  EXPECT_TRUE(is_disabled("login-send")) << "still unticked";
  ASSERT_TRUE(has("login-legal-viewer"));
  // The host comes from the configuration, so the test holds for whichever host is set there.
  EXPECT_NE(dom_->html(el("login-legal-viewer"))
                .find("https://" + config::app_config().login.legal_host + "/terms/"),
            std::string::npos);
  click("login-legal-back");
  EXPECT_FALSE(has("login-legal-viewer"));
}

TEST_F(LoginScreenTest, ALegalPageThatDoesNotLoadSaysWhy) {
  // One 503 for this path makes the viewer's first check fail; the count of 1 then lifts the
  // fault.
  stand_in().add_fault({{"service", "site"}, {"path", "/privacy/"}, {"status", 503}, {"count", 1}});
  mount();
  click("login-privacy");
  wait_for([&] { return dom_->find_by_attribute("data-app-test", "web-page-error").has_value(); });
  EXPECT_EQ(dom_->text(*dom_->find_by_attribute("data-app-test", "web-page-error")),
            components::kWebPageError);
  EXPECT_FALSE(
      dom_->find_by_attribute("src", "https://" + config::app_config().login.legal_host + "/privacy/"))
      << "no blank frame";
}

TEST_F(LoginScreenTest, AnAddressWithoutAnAtSignIsRefused) {
  mount();
  tick();
  // Trimmed, this is "nobody": not empty, but without an "@".
  type_email("  nobody  ");
  click("login-send");
  EXPECT_EQ(text("login-error"), "Please enter a valid email");
  // A refusal must not leave the screen busy, or the corrected address could not be sent.
  EXPECT_FALSE(is_disabled("login-send"));
  // "startUrl" marks the script that requests the link, so its absence shows that nothing was
  // sent.
  EXPECT_FALSE(script_ran("startUrl"));

  // The line stays while the address is still no address, and goes once it is one.
  type_email("nobody at b.test");
  EXPECT_TRUE(has("login-error"));
  type_email(" nobody@b.test");
  EXPECT_FALSE(has("login-error"));
  EXPECT_FALSE(script_ran("startUrl")) << "typing sends nothing";
}

TEST_F(LoginScreenTest, EnterInTheEmailFieldSendsTheLinkOnceAgreed) {
  mount();
  // Fires the key event alone; the field's text does not change with it, even for a letter.
  const auto press = [&](const char* key) {
    veltra::KeyboardData data;
    data.key = key;
    dom_->fire(el("login-email"), "keydown", data);
  };
  const auto enter = [&] { press("Enter"); };
  type_email("a@b.test");
  enter();
  EXPECT_FALSE(has("login-status")) << "unticked: nothing";
  tick();
  press("a");
  EXPECT_FALSE(has("login-status")) << "another key: nothing";
  enter();
  EXPECT_EQ(text("login-status"), "Sending sign-in link...");
  wait_for([&] { return script_ran("startUrl"); });
  answer_script("startUrl", {{"ok", true}, {"message", "Sign-in link sent."}, {"magic_pin", "123456"}});
  EXPECT_EQ(text("login-code"), "123456");
  click("login-change-email");  // ends the flow
}

TEST_F(LoginScreenTest, APaddedAddressIsSentTrimmedAndTheCountdownRuns) {
  mount();
  tick();
  // Until a link is requested the countdown's clock sets no timer.
  EXPECT_EQ(dom_->clock().next_timer_in(), -1);
  type_email("  a@b.test ");
  click("login-send");
  // The padded text was typed; the send writes the trimmed address back through email_field.
  EXPECT_EQ(dom_->property(el("login-email"), "value"), "a@b.test");
  EXPECT_EQ(text("login-status"), "Sending sign-in link...");
  wait_for([&] { return script_ran("startUrl"); });  // after the ban check
  // The address must stand in the sending script as trimmed, not as typed.
  EXPECT_NE(dom_->document().last()->source().find(R"(const email = "a@b.test";)"), std::string::npos);
  answer_script("startUrl", {{"ok", true},
                             {"message", "Sign-in link sent. Check your email and open it to continue."},
                             {"magic_pin", "123456"},
                             {"attempt_id", "a1"}});
  EXPECT_EQ(text("login-code"), "123456");
  EXPECT_TRUE(is_disabled("login-email"));
  EXPECT_EQ(text("login-resend"), "Resend in 05:00");
  EXPECT_TRUE(is_disabled("login-resend"));
  // 300 - 239 leaves 61 s, shown as 01:01. The next 61 s bring it to exactly 0, where the button
  // opens.
  dom_->advance(239000);
  EXPECT_EQ(text("login-resend"), "Resend in 01:01");
  dom_->advance(61000);
  EXPECT_EQ(text("login-resend"), "Resend link");
  EXPECT_FALSE(is_disabled("login-resend"));

  // "Change email" stops the flow and shows the form again.
  click("login-change-email");
  // The attempt id "a1" from the answer must be gone, so that nothing can take the attempt up
  // again.
  EXPECT_FALSE(local_store::get_string_value("app_magic_attempt_id"));
  EXPECT_TRUE(has("login-send"));
  EXPECT_FALSE(has("login-status"));
  // The address itself stays, ready to be corrected.
  EXPECT_EQ(dom_->property(el("login-email"), "value"), "a@b.test");
  // The held poll answers: not this flow's any more, so it ends after a pause.
  answer_script("pollUrl", {{"status", "session"}, {"session", {{"access_token", "late"}}}});
  dom_->advance(2000);
  EXPECT_FALSE(app_client_store::get_value<models::AccountSession>());
}

TEST_F(LoginScreenTest, TheReviewerFieldKeepsTheFirstNineDigits) {
  mount();
  dom_->click(*dom_->find_by_attribute("data-reviewer", "test3"));
  ASSERT_TRUE(has("login-reviewer-dialog"));
  // Twelve digits among fourteen characters: the letter and the dash are dropped, then the digits
  // after the ninth.
  dom_->input(el("login-reviewer-pin"), "12a-3456789012");
  EXPECT_EQ(dom_->property(el("login-reviewer-pin"), "value"), "123456789");
  tick();
  // The field accepts four digits, but the submit wants all nine. Without the tick above, the
  // button would be disabled and the click would show no error.
  dom_->input(el("login-reviewer-pin"), "1234");
  click("login-reviewer-submit");
  EXPECT_EQ(text("login-reviewer-error"), "Enter the 9-digit reviewer PIN.");
  click("login-reviewer-cancel");
  EXPECT_FALSE(has("login-reviewer-dialog"));
}

TEST_F(LoginScreenTest, LawEnforcementModeMarksEveryStart) {
  mount(/*le_mode=*/true);
  const auto root = el("screen-sign-in");
  EXPECT_EQ(dom_->style(root, "background"), "transparent");
  dom_->click(*dom_->find_by_attribute("data-app-test", "le-login-back"));
  // The two callbacks are counted apart, so a mix-up between going back and opening the Law
  // Enforcement sign-in would show.
  EXPECT_EQ(le_back_, 1);
  EXPECT_EQ(le_opened_, 0);
  tick();
  click("login-apple");
  // The mark is stored, not just held in the screen's state, so it is still there when the
  // provider's page returns.
  EXPECT_EQ(local_store::get_bool_value("app.le.login_pending"), true);
  EXPECT_EQ(text("login-status"), "Opening Apple ID sign in...");
}

TEST_F(LoginScreenTest, ALandingWhileMountedIsHandedOver) {
  mount();
  EXPECT_EQ(signed_in_, 0);
  local_store::put_string_value("app_oauth_client_state", "s1");
  // As the callback task would land it.
  models::AccountSession session;
  session.set_access_token("tok");
  // No click or script leads to this hand-over: the screen itself must notice the stored session.
  session::store_session(session, "Signed in.");
  dom_->settle();
  EXPECT_EQ(signed_in_, 1);
  session::store_session(session, "Signed in.");  // a renewal: handed over already
  dom_->settle();
  EXPECT_EQ(signed_in_, 1);
}

TEST_F(LoginScreenTest, AHeldSessionStaysUntilANewSignInLands) {
  sign_in(kToken);
  mount(/*le_mode=*/false, /*hold_stored_session=*/true);
  EXPECT_EQ(signed_in_, 0) << "the stored session is not handed over";
  EXPECT_TRUE(has("login-email"));
  models::AccountSession session;
  session.set_access_token("tok-2");
  session::store_session(session, "Signed in.");
  dom_->settle();
  EXPECT_EQ(signed_in_, 1) << "a sign-in made here is";

  mount();  // the same session without the hold
  // One from the sign-in above plus one at this mount, since the count runs on.
  EXPECT_EQ(signed_in_, 2);
}

TEST_F(LoginScreenTest, TheSixthDigitStartsOneCheckAndTheRightPinHandsOver) {
  stand_in().put_state("login-pins/" + std::string(kToken), {{"pin", "123456"}});
  // The check's answer waits, so the field is read before the overlay closes.
  stand_in().add_fault(
      {{"path", "/v1/ocd/login-pin/verify"}, {"action", "delay"}, {"delay_ms", 1500}, {"count", 1}});
  mount_signed_in_needing_pin();
  ASSERT_TRUE(has("login-pin-overlay"));
  EXPECT_EQ(signed_in_, 0);
  // Seven keys for a six-digit PIN: the sixth starts the check, and the seventh must neither show
  // in the field nor start a second one.
  for (const char* key : {"1", "2", "3", "4", "5", "6", "7"})
    dom_->click(*dom_->find_by_attribute("data-key", key));
  EXPECT_EQ(dom_->property(el("login-pin-field"), "value"), "123456");
  wait_for([&] { return signed_in_ == 1; });
  // Exactly one request, so neither the seventh key nor a later render has repeated the check.
  EXPECT_EQ(stand_in().requests("chat_api", "/v1/ocd/login-pin/verify").size(), 1u);
  EXPECT_FALSE(has("login-pin-overlay"));
  EXPECT_TRUE(session::login_pin_passed());
  // Passing the login PIN opens the app's PIN gate as well.
  EXPECT_TRUE(pin_gate::APP_UNLOCKED.peek());
}

TEST_F(LoginScreenTest, TheSignOutLinkResetsTheForm) {
  mount_signed_in_needing_pin();
  ASSERT_TRUE(has("login-pin-overlay"));
  click("login-pin-sign-out");
  EXPECT_FALSE(has("login-pin-overlay"));
  // Closing the overlay is not enough: with the session still stored, the next mount would ask for
  // the PIN again.
  EXPECT_FALSE(app_client_store::get_value<models::AccountSession>());
  EXPECT_TRUE(has("login-send"));
  // Signing out by choice is neither a status nor an error, so both lines stay away.
  EXPECT_FALSE(has("login-status"));
  EXPECT_FALSE(has("login-error"));
  EXPECT_EQ(signed_in_, 0);
}

// The screen's pages in each state, as the screen rendered them before its
// parts were split into state, handlers and render parts: the split keeps
// every text, id and style. TAVIK_WRITE_LOGIN_PAGES=<file> writes the header
// of pages anew (only ever from a screen known to be right).
TEST_F(LoginScreenTest, EveryStateRendersThePageItAlwaysRendered) {
  // Sorted by state, so the written header keeps one order from run to run.
  std::map<std::string, std::string> pages;
  mount();
  pages["first"] = dom_->html();
  tick();
  pages["agreed"] = dom_->html();
  dom_->click(*dom_->find_by_attribute("data-reviewer", "test2"));
  dom_->input(el("login-reviewer-pin"), "1234");
  click("login-reviewer-submit");
  pages["reviewer"] = dom_->html();
  click("login-reviewer-cancel");
  click("login-privacy");
  // The policy's address does not answer here: the page is taken once its
  // check has settled on the error line, not while the check may or may not
  // have come back.
  wait_for([&] { return dom_->find_by_attribute("data-app-test", "web-page-error").has_value(); });
  pages["legal"] = dom_->html();
  click("login-legal-back");
  type_email("a@b.test");
  click("login-send");
  // Taken before any wait, while the send is still under way and no code has come.
  pages["sending"] = dom_->html();
  wait_for([&] { return script_ran("startUrl"); });
  answer_script("startUrl", {{"ok", true}, {"message", "Sign-in link sent."}, {"magic_pin", "123456"}});
  pages["code"] = dom_->html();
  // Ends the link's flow before the next mount, so that its poll does not run on behind the later
  // pages.
  click("login-change-email");
  mount(/*le_mode=*/true);
  pages["le"] = dom_->html();

  // Comes last because it leaves a stored session, with which a later mount would show the overlay
  // instead of the form.
  mount_signed_in_needing_pin();
  pages["pin"] = dom_->html();

  // Writing ends the test before any comparison, so a run with this variable set says nothing
  // about whether the pages are right.
  if (const char* path = std::getenv("TAVIK_WRITE_LOGIN_PAGES")) {
    std::ofstream out(path);
    out << "#pragma once\n// The sign-in screen's pages in each state (login_screen_test.cpp writes "
           "them).\n\n"
        << "#include <map>\n#include <string>\n\nnamespace tavik::login::testing {\n\n"
        << "inline const std::map<std::string, std::string> kLoginScreenPages = {\n";
    // Raw strings take the pages' quotes and backslashes unescaped; only the sequence )page"
    // inside a page would end one early.
    for (const auto& [state, html] : pages)
      out << "    {\"" << state << "\", R\"page(" << html << ")page\"},\n";
    out << "};\n\n}  // namespace tavik::login::testing\n";
    return;
  }
  // With equal sizes, a state that is absent from the header makes at() throw below, so a page
  // cannot go uncompared on either side.
  ASSERT_EQ(pages.size(), testing::kLoginScreenPages.size());
  for (const auto& [state, html] : pages) {
    // Names the state in a failure, which the page's text alone might not reveal.
    SCOPED_TRACE(state);
    EXPECT_EQ(html, testing::kLoginScreenPages.at(state));
  }
}

}  // namespace
}  // namespace tavik::login
