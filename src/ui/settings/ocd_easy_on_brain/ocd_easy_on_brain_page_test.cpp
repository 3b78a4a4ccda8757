#include "src/ui/settings/ocd_easy_on_brain/ocd_easy_on_brain_page.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/local_store/string_values.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/settings/ocd_easy_on_brain/login_pin_sync.h"
#include "src/ui/settings/ocd_easy_on_brain/ocd_page_actions.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::ocd_easy_on_brain {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using veltra::ElementId;
using veltra::testing::TestDom;

// The settings screen's part: it owns the state and runs the effects.
veltra::Element Host() {
  // The effects and the page must get the same state: the effects react to what the keypad types
  // and set the flags that choose the card.
  const OcdPageState state = use_ocd_page_state();
  use_ocd_page_effects(state);
  return ocd_easy_on_brain_page(state);
}

// The same, with the state kept where the test can reach it.
std::optional<OcdPageState> hosted;
veltra::Element StateHost() {
  const OcdPageState state = use_ocd_page_state();
  use_ocd_page_effects(state);
  // The copy refers to the same signals as the page, so a set through it reaches the page and its
  // effects. Tests that use it reset it at their end.
  hosted = state;
  return ocd_easy_on_brain_page(state);
}

// Each character adds six bits, and a byte is taken out as soon as eight are there. For "CkA=" the
// values are 2, 36 and 0: after "k" there are 12 bits, giving 0x0a with 4 left; after "A" there
// are 10, giving 0x40 with 2 left; "=" is skipped.
std::string base64_decode(std::string_view text) {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::uint32_t bits = 0;
  int count = 0;
  for (char c : text) {
    const auto at = kAlphabet.find(c);
    if (at == std::string_view::npos) continue;  // padding
    bits = (bits << 6) | static_cast<std::uint32_t>(at);
    count += 6;
    if (count >= 8) {
      count -= 8;
      // Bits already written stay above the new byte; the mask cuts them off. Bits pushed out at
      // the top of the 32 are long used, so the input may be of any length.
      out += static_cast<char>((bits >> count) & 0xff);
    }
  }
  return out;
}

// {1: "<hash>", 2: enabled}, as the server receives it.
std::string login_pin_body(const std::string& hash, bool enabled) {
  // Protobuf wire bytes: 0x0a opens field 1 as a length-delimited value and 0x40 is its length, so
  // the hash passed in must be 64 characters long.
  std::string body = "\x0a\x40" + hash;
  // 0x10 0x01 is field 2 set to true. When the PIN is disabled the field is left out, so the
  // expected body ends with the hash.
  if (enabled) body += std::string("\x10\x01", 2);
  return body;
}

// Signs in an account before each test and holds the helpers that find, click and count things.
// The helpers are static and take the TestDom, since each test builds its own after preparing the
// PIN, gates or server faults it needs.
class OcdPage : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    models::AccountSession session;
    session.set_tavikaccountid("tavikaccountid7");
    session.set_access_token(kToken);
    // Written in mixed case on purpose: the reset tests type it in other cases and expect a match.
    session.set_email("Me@Example.com");
    app_client_store::set_value(session);
  }
  void TearDown() override {
    stand_in().put_state("login-pin-reset", {{"retry_after_secs", 0}});
    StandInTest::TearDown();
  }

  // The recorded requests that set the login PIN, oldest first. Tests wait on the size and read a
  // body by its index.
  static nlohmann::json pin_sets() { return stand_in().requests("chat_api", "/v1/ocd/login-pin/set"); }
  static std::string body_of(const nlohmann::json& request) {
    return base64_decode(request.at("body_base64").get<std::string>());
  }
  // The DOM changes only when the tree renders: render, then look.
  static bool shown(TestDom& dom, std::string_view id) {
    dom.settle();
    return dom.find_by_id(id).has_value();
  }
  // Until the login-PIN sends got `n` answers; a retry's wait has then begun.
  static bool until_answers(std::size_t n) {
    // Compares with ==, so a count that has run past n never satisfies it. Call it for each answer
    // in turn, before the clock lets the next attempt start.
    return veltra::testing::run_until([n] { return testing::login_pin_answers() == n; });
  }
  static ElementId by_text(const TestDom& dom, std::string_view text) {
    auto found = dom.find_by_text(text);
    EXPECT_TRUE(found) << text;
    return *found;
  }
  // Looks up the key again for every digit, because a sixth digit can change the step and replace
  // the keypad.
  static void type(TestDom& dom, std::string_view digits) {
    for (char digit : digits) dom.click(by_text(dom, std::string(1, digit)));
  }
  // Sets the signal that the page reads and the stored hash together, so both agree as they do
  // after a save on the page.
  static void set_pin(std::string_view pin) {
    pin_gate::OCD_PIN_HASH.set(pin_gate::hash_pin(pin));
    pin_gate::save_ocd_pin_hash(pin_gate::hash_pin(pin));
  }
  // Relies on the switch being the last child of its row; a control added after it would be
  // clicked instead.
  static ElementId row_toggle(const TestDom& dom, std::string_view key) {
    const auto row = dom.find_by_attribute("data-setting", key);
    EXPECT_TRUE(row) << key;
    return dom.node(*row).children().back()->id();
  }
  // Toasts reach the test DOM as scripts, so this counts the scripts that contain the text. It is
  // a running total, not what is on screen: a third refusal in one test gives 3.
  static std::size_t toasts(const TestDom& dom, std::string_view text) {
    std::size_t n = 0;
    for (const auto& script : const_cast<TestDom&>(dom).document().scripts()) {
      n += script->source().find(text) != std::string::npos ? 1 : 0;
    }
    return n;
  }
};

TEST(OcdPageRules, EmailsMatchTrimmedAndAsciiLowerCasedAndNeverEmpty) {
  struct Case {
    const char* typed;
    const char* account;
    bool match;
  };
  // The second pair differs by one final letter. Blank text trims to nothing and must not match
  // even another blank, or an account without an address could be confirmed with an empty box. The
  // last pair differs in the case of a non-ASCII letter, which is not folded.
  for (const Case& c :
       {Case{" Me@Example.COM\t", "me@example.com", true}, Case{"me@example.co", "me@example.com", false},
        Case{"", "", false}, Case{"   ", " ", false}, Case{"\u00C9@x", "\u00E9@x", false}}) {
    EXPECT_EQ(emails_match(c.typed, c.account), c.match) << c.typed << " / " << c.account;
  }
  EXPECT_EQ(format_cooldown(300), "5:00");
  // Minutes are not padded and seconds take two digits: 61 is one minute and one second, so
  // "1:01".
  EXPECT_EQ(format_cooldown(61), "1:01");
  EXPECT_EQ(format_cooldown(9), "0:09");
}

TEST_F(OcdPage, WithoutAPinEveryRowIsOffAndDisabledUnderTheNotice) {
  pin_gate::OCD_GATE_SIGNALS.send_gif.set(true);  // arrived on from the server
  TestDom dom(Host);
  EXPECT_TRUE(dom.find_by_id("ocd-no-pin-notice"));
  EXPECT_EQ(dom.find_all_by_attribute("data-setting", "send_gif").size(), 1u);
  EXPECT_EQ(dom.style(row_toggle(dom, "send_gif"), "background"), "#4E5058") << "drawn off";
  dom.click(row_toggle(dom, "send_gif"));
  // The signal must keep its value. The row is drawn off because there is no PIN, not because the
  // gate was changed.
  EXPECT_TRUE(pin_gate::OCD_GATE_SIGNALS.send_gif.peek()) << "no PIN: the click does nothing";

  set_pin("123456");
  dom.settle();
  EXPECT_FALSE(dom.find_by_id("ocd-no-pin-notice"));
  // Nothing touched the gate since it was set to true; setting the PIN alone makes the row show
  // its real value.
  EXPECT_EQ(dom.style(row_toggle(dom, "send_gif"), "background"), "#4DCA56");
  dom.click(row_toggle(dom, "send_gif"));
  EXPECT_FALSE(pin_gate::OCD_GATE_SIGNALS.send_gif.peek());
  EXPECT_FALSE(pin_gate::is_ocd_gate_enabled("send_gif"));
}

TEST_F(OcdPage, SavingChecksLengthAndMatchThenStoresTheHash) {
  TestDom dom(Host);
  dom.click(by_text(dom, "Set"));
  // Five digits leave the keypad on the first field and the confirm field empty. The length error
  // is expected here, so length is checked before the match.
  type(dom, "12345");
  dom.click(by_text(dom, "Save PIN"));
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-pin-error")), "PIN must be exactly 6 digits.");

  // The failed save kept the five digits, so one more completes the first field.
  type(dom, "6");  // the sixth digit moves the keypad to the confirm field
  type(dom, "123457");
  dom.click(by_text(dom, "Save PIN"));
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-pin-error")), "PINs don't match.");
  EXPECT_FALSE(pin_gate::OCD_PIN_HASH.peek());

  // The keypad is still on the confirm field: the key removes the 7 from "123457", and the 6 then
  // makes it "123456".
  dom.click(by_text(dom, "\u232B"));
  type(dom, "6");
  dom.click(by_text(dom, "Save PIN"));
  EXPECT_EQ(pin_gate::OCD_PIN_HASH.peek(), pin_gate::hash_pin("123456"));
  EXPECT_EQ(local_store::get_string_value("app.chat.ocd_pin_hash"), pin_gate::hash_pin("123456"));
  EXPECT_TRUE(dom.find_by_text("Change 6-digit PIN"));
  EXPECT_TRUE(pin_sets().empty()) << "the login PIN is off";
}

// Covers the current-PIN step through the keypad. No button is pressed after the digits, so the
// check must run by itself at the sixth one.
TEST_F(OcdPage, AWrongCurrentPinEmptiesTheFieldAndARightOneOpensTheNewPinStep) {
  set_pin("123456");
  TestDom dom(Host);
  dom.click(by_text(dom, "Change"));
  type(dom, "654321");
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-pin-error")),
            "Wrong current PIN. Try again, or reset by email below.");
  EXPECT_EQ(dom.property(*dom.find_by_attribute("placeholder", "Current PIN"), "value").value_or(""), "");
  type(dom, "123456");
  EXPECT_TRUE(dom.find_by_text("Set your new PIN"));
  EXPECT_FALSE(dom.find_by_id("ocd-pin-error"));
}

// The current PIN is checked at its sixth character only; a wrong one (or
// any without a stored PIN) clears the field; a sixth new-PIN digit moves on
// to the second field.
TEST_F(OcdPage, TheEffectsActOnTheSixthCharacterOnly) {
  // `left` is what the field holds afterwards. A right PIN empties it just as a wrong one does;
  // with five or seven characters no check runs, so the text stays and no error appears.
  const struct {
    const char* what;
    bool pin_stored;
    const char* typed;
    bool verified;
    const char* left;
    bool error;
  } cases[] = {
      {"right", true, "123456", true, "", false},
      {"wrong", true, "654321", false, "", true},
      {"no PIN stored", false, "123456", false, "", true},
      {"five characters", true, "12345", false, "12345", false},
      {"seven characters", true, "1234567", false, "1234567", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Sets the signal alone, without a stored copy, and does so before the page is first drawn.
    pin_gate::OCD_PIN_HASH.set(c.pin_stored ? std::optional<std::string>(pin_gate::hash_pin("123456"))
                                            : std::nullopt);
    TestDom dom(StateHost);
    const OcdPageState s = *hosted;
    // Starts on the confirm field so that the effect of a verified PIN can be seen: it moves the
    // flag back to false, and the other cases leave it true.
    s.pin_confirm_active.set(true);
    s.pin_current_text.set(c.typed);
    dom.settle();
    EXPECT_EQ(s.pin_current_verified.peek(), c.verified);
    EXPECT_EQ(s.pin_current_text.peek(), c.left);
    EXPECT_EQ(s.pin_error.peek(),
              c.error ? std::optional<std::string>("Wrong current PIN. Try again, or reset by email below.")
                      : std::nullopt);
    EXPECT_EQ(s.pin_confirm_active.peek(), !c.verified)
        << "a verified PIN starts the new PIN at its first field";
  }
  TestDom dom(StateHost);
  const OcdPageState s = *hosted;
  // Five digits must not move the keypad on; the sixth, set below, must.
  s.pin_new_text.set("65432");
  dom.settle();
  EXPECT_FALSE(s.pin_confirm_active.peek());
  s.pin_new_text.set("654321");
  dom.settle();
  EXPECT_TRUE(s.pin_confirm_active.peek());
  hosted.reset();
}

TEST_F(OcdPage, TheResetCooldownCountsDownOnceASecondAndStaysAtZero) {
  TestDom dom(StateHost);
  const OcdPageState s = *hosted;
  s.pin_reset_cooldown.set(3);
  dom.settle();
  // From 3 the count reaches 0 after three seconds. The two extra seconds show that it stops there
  // and does not go negative.
  for (const std::int64_t expected : {2, 1, 0, 0, 0}) {
    dom.advance(1000);
    EXPECT_EQ(s.pin_reset_cooldown.peek(), expected);
  }
  hosted.reset();
}

// A Cancel beside another button grows in its row; its style holds only whole
// declarations (no property cut in half).
TEST_F(OcdPage, RowCancelButtonsCarryWholeDeclarations) {
  set_pin("123456");
  TestDom dom(Host);
  dom.click(by_text(dom, "Change"));
  dom.click(by_text(dom, "Forgot PIN? Reset by email"));
  // Two buttons read "Cancel" now: the one in the reset box and the full-width one below it. The
  // flex check that follows proves the first was found, as the full-width style has no flex.
  const auto reset_cancel = by_text(dom, "Cancel");
  EXPECT_EQ(dom.style(reset_cancel, "flex"), "1");
  EXPECT_EQ(dom.style(reset_cancel, "padding"), "10px");
  // The text is part of "margin-top", which belongs to the row around the button, so neither the
  // whole property nor a piece of it may appear in the style.
  EXPECT_THAT(dom.attribute(reset_cancel, "style").value_or(""), Not(HasSubstr("n-top")));
  dom.click(reset_cancel);
  type(dom, "123456");
  ASSERT_TRUE(dom.find_by_text("Set your new PIN"));
  const auto new_pin_cancel = by_text(dom, "Cancel");
  EXPECT_EQ(dom.attribute(new_pin_cancel, "style"),
            "flex: 1; padding: 10px; border-radius: 10px; border: 1px solid var(--tc-separator); "
            "background: var(--tc-bg-secondary); color: var(--tc-text-primary); cursor: pointer;");
}

// Follows one login PIN through switching it on, changing it and switching it off. Each step waits
// for its own request before the next click, because a newer send would supersede the one before.
TEST_F(OcdPage, TheLoginPinFollowsSavesAndToggles) {
  set_pin("111111");
  TestDom dom(Host);
  dom.click(row_toggle(dom, "login_pin"));
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 1; }));
  EXPECT_EQ(body_of(pin_sets()[0]), login_pin_body(pin_gate::hash_pin("111111"), true));

  dom.click(by_text(dom, "Change"));
  // Three entries without a click between them: the current PIN opens the new-PIN step, and the
  // sixth digit of the new PIN moves on to the confirm field.
  type(dom, "111111");
  type(dom, "222222");
  type(dom, "222222");
  dom.click(by_text(dom, "Save new PIN"));
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 2; }));
  EXPECT_EQ(body_of(pin_sets()[1]), login_pin_body(pin_gate::hash_pin("222222"), true));

  dom.click(row_toggle(dom, "login_pin"));
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 3; }));
  // Switching off still sends the present hash; the missing enabled field is what tells the
  // server.
  EXPECT_EQ(body_of(pin_sets()[2]), login_pin_body(pin_gate::hash_pin("222222"), false));
  // The request is recorded before its answer has been handled, so the owed state may last a
  // little longer and has to be waited for.
  EXPECT_TRUE(veltra::testing::run_until([] { return !owed_login_pin(); })) << "taken by the server";
}

// Runs three requests on one page: accepted, refused as too recent, and failed. The cooldown has
// to run down to zero before the next request, since the link shows the remaining time until then.
TEST_F(OcdPage, ResetNeedsTheAccountAddressAndShowsTheCooldown) {
  set_pin("123456");
  TestDom dom(Host);
  dom.click(by_text(dom, "Change"));
  dom.click(by_text(dom, "Forgot PIN? Reset by email"));
  const ElementId send = *dom.find_by_id("ocd-reset-send");
  EXPECT_TRUE(dom.attribute(send, "disabled"));
  EXPECT_EQ(dom.text(send), "Enter your email to send");
  dom.input(*dom.find_by_id("ocd-reset-email"), " me@EXAMPLE.com ");
  EXPECT_FALSE(dom.attribute(*dom.find_by_id("ocd-reset-send"), "disabled"));
  dom.click(*dom.find_by_id("ocd-reset-send"));
  ASSERT_TRUE(veltra::testing::run_until([&] { return !shown(dom, "ocd-reset-box"); }));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-reset-link")), "Reset again in 5:00");
  EXPECT_THAT(dom.text(*dom.find_by_id("ocd-reset-message")), HasSubstr("Reset link sent"));
  dom.advance(1000);
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-reset-link")), "Reset again in 4:59");
  // 4:59 is 299 seconds, so this takes the cooldown exactly to zero.
  for (int i = 0; i < 299; ++i) dom.advance(1000);
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-reset-link")), "Forgot PIN? Reset by email");

  // With 61 seconds left at the server, the notice rounds up to 2 minutes while the link shows the
  // exact 1:01.
  stand_in().put_state("login-pin-reset", {{"retry_after_secs", 61}});
  dom.click(by_text(dom, "Forgot PIN? Reset by email"));
  dom.input(*dom.find_by_id("ocd-reset-email"), "me@example.com");
  dom.click(*dom.find_by_id("ocd-reset-send"));
  ASSERT_TRUE(veltra::testing::run_until([&] { return !shown(dom, "ocd-reset-box"); }));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-reset-message")),
            "A reset link was already sent recently. You can request another in ~2 min.");
  EXPECT_EQ(dom.text(*dom.find_by_id("ocd-reset-link")), "Reset again in 1:01");
  for (int i = 0; i < 61; ++i) dom.advance(1000);

  // Fails one request. The box stays open this time, so the wait below looks for the message
  // instead of the box going away.
  stand_in().add_fault({{"path", "/v1/ocd/login-pin/reset-request"}, {"status", 503}, {"count", 1}});
  dom.click(by_text(dom, "Forgot PIN? Reset by email"));
  dom.input(*dom.find_by_id("ocd-reset-email"), "me@example.com");
  dom.click(*dom.find_by_id("ocd-reset-send"));
  ASSERT_TRUE(veltra::testing::run_until([&] {
    dom.settle();
    const auto message = dom.find_by_id("ocd-reset-message");
    // Checks how the message starts, since the id alone could also match the notice of an earlier
    // request.
    return message && dom.text(*message).starts_with("Couldn't send");
  }));
  EXPECT_TRUE(dom.find_by_id("ocd-reset-box")) << "a failure keeps the box open";
}

// Each refused action must show the toast and change nothing. Opening the cards and checking the
// current PIN still work; the refusals come at the toggle, the reset send and the save.
TEST_F(OcdPage, LawEnforcementModeRefusesSaveResetAndToggleWithTheToast) {
  set_pin("123456");
  le_mode::LE_SESSION_ACTIVE.set(true);
  TestDom dom(Host);
  dom.click(row_toggle(dom, "send_gif"));
  EXPECT_FALSE(pin_gate::OCD_GATE_SIGNALS.send_gif.peek());
  EXPECT_FALSE(pin_gate::is_ocd_gate_enabled("send_gif")) << "nothing stored";
  EXPECT_EQ(toasts(dom, "You can't do this in law enforcement mode"), 1u);

  dom.click(by_text(dom, "Change"));
  dom.click(by_text(dom, "Forgot PIN? Reset by email"));
  dom.input(*dom.find_by_id("ocd-reset-email"), "me@example.com");
  dom.click(*dom.find_by_id("ocd-reset-send"));
  EXPECT_EQ(toasts(dom, "You can't do this in law enforcement mode"), 2u);
  dom.click(by_text(dom, "Cancel"));  // the reset box

  // The current PIN, then the new one twice. The steps advance as usual and the save is what gets
  // refused.
  type(dom, "123456");
  type(dom, "222222");
  type(dom, "222222");
  dom.click(by_text(dom, "Save new PIN"));
  EXPECT_EQ(toasts(dom, "You can't do this in law enforcement mode"), 3u);
  EXPECT_EQ(pin_gate::OCD_PIN_HASH.peek(), pin_gate::hash_pin("123456"));
  // Lets any request that was started come through first; an empty list would prove little if
  // checked at once.
  veltra::testing::run_until_idle();
  EXPECT_TRUE(stand_in().requests("chat_api", "/v1/ocd/login-pin/reset-request").empty());
}

// The server must never keep checking an old login PIN because a send failed.
TEST_F(OcdPage, FailedLoginPinSendsRetryThenToastAndStayOwed) {
  set_pin("123456");
  // Five faults match the five attempts of one send, so the sixth request, made by the later send,
  // succeeds.
  stand_in().add_fault({{"path", "/v1/ocd/login-pin/set"}, {"status", 500}, {"count", 5}});
  TestDom dom(Host);
  dom.click(row_toggle(dom, "login_pin"));
  for (std::size_t attempt = 1; attempt <= 5; ++attempt) {
    ASSERT_TRUE(veltra::testing::run_until([&] { return pin_sets().size() == attempt; })) << attempt;
    // No wait follows the last attempt, and the index below would run past the end of the array.
    if (attempt == 5) break;
    ASSERT_TRUE(until_answers(attempt)) << attempt;
    // The gap to the next planned start: after attempt 3 it is 4000 - 2000 = 2000 ms. The clock
    // stops 1 ms short to show that nothing goes out early, then takes the last step.
    const std::int64_t wait = kLoginPinAttemptAtMs[attempt] - kLoginPinAttemptAtMs[attempt - 1];
    dom.advance(wait - 1);
    EXPECT_EQ(pin_sets().size(), attempt) << "not before its time";
    dom.advance(1);
  }
  ASSERT_TRUE(veltra::testing::run_until([&] { return toasts(dom, "Couldn't update your login PIN") == 1; }));
  // Giving up leaves the stored copy in place, with both the hash and the enabled flag.
  EXPECT_EQ(owed_login_pin(), (LoginPinWanted{pin_gate::hash_pin("123456"), true}));

  send_owed_login_pin();  // the next signed-in start
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 6 && !owed_login_pin(); }));
}

TEST_F(OcdPage, ALoginPinSendThatRecoversShowsNoToast) {
  set_pin("123456");
  // The attempts at 0 and 1 s fail and the one at 2 s succeeds, which is why the clock moves by
  // 1000 twice.
  stand_in().add_fault({{"path", "/v1/ocd/login-pin/set"}, {"status", 500}, {"count", 2}});
  TestDom dom(Host);
  dom.click(row_toggle(dom, "login_pin"));
  ASSERT_TRUE(until_answers(1));
  dom.advance(1000);
  ASSERT_TRUE(until_answers(2));
  dom.advance(1000);
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 3 && !owed_login_pin(); }));
  // Moves 16 seconds, past the last planned attempt at 8 s, so a loop that had not stopped would
  // show up as a fourth request or a toast.
  for (int i = 0; i < 4; ++i) dom.advance(4000);
  EXPECT_EQ(pin_sets().size(), 3u);
  EXPECT_EQ(toasts(dom, "Couldn't update your login PIN"), 0u);
}

// The first send is already waiting for its retry when the second click raises the generation. On
// waking, the old loop finds its number out of date and returns without a request or a toast.
TEST_F(OcdPage, ANewerToggleSupersedesTheRetries) {
  set_pin("123456");
  stand_in().add_fault({{"path", "/v1/ocd/login-pin/set"}, {"status", 500}, {"count", 1}});
  TestDom dom(Host);
  dom.click(row_toggle(dom, "login_pin"));  // on: fails once, would retry at 1 s
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 1; }));
  // Makes sure that the failure has been received and the wait has begun, so the second click
  // meets a sleeping loop and not a request under way.
  ASSERT_TRUE(until_answers(1));
  dom.click(row_toggle(dom, "login_pin"));  // off, at once
  ASSERT_TRUE(veltra::testing::run_until([] { return pin_sets().size() == 2 && !owed_login_pin(); }));
  // Ten seconds cover the whole schedule of the first send, so each of its retries would have come
  // due.
  for (int i = 0; i < 5; ++i) dom.advance(2000);
  ASSERT_EQ(pin_sets().size(), 2u) << "the older retries stopped";
  // The second request must carry the off state. A retry of the first send would have the same
  // hash but the enabled field as well.
  EXPECT_EQ(body_of(pin_sets()[1]), login_pin_body(pin_gate::hash_pin("123456"), false));
  EXPECT_EQ(toasts(dom, "Couldn't update your login PIN"), 0u);
}

}  // namespace
}  // namespace tavik::ocd_easy_on_brain
