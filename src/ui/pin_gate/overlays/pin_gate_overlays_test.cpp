/*
 * Drives the mounted overlays the way a user would, by clicking keys, buttons and backdrops in a
 * TestDom, and then checks the drawn tree and the gate's signals. The keypad's editing rule is
 * also tested directly, as a plain function. Whether the page is inert is judged from the source
 * of the scripts the lock evaluates, not from their effect. The signals outlive a single test, so
 * the fixture starts a fresh account around each of its tests.
 */
#include "src/ui/pin_gate/overlays/pin_gate_overlays.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/pin_gate/overlays/pin_pad.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::pin_gate {
namespace {

using ::testing::HasSubstr;
using veltra::testing::TestDom;

// Resets on both sides: before, so that no earlier PIN or request leaks in, and after, so that
// none is left for tests that do not use this fixture.
class PinGateOverlays : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static veltra::ElementId by_text(const TestDom& dom, std::string_view text) {
    auto found = dom.find_by_text(text);
    EXPECT_TRUE(found) << text;
    return *found;
  }
  // Clicks one keypad button per digit, so the text passes through pin_pad_press() and the
  // six-character limit applies.
  static void type(TestDom& dom, std::string_view digits) {
    for (char digit : digits) dom.click(by_text(dom, std::string(1, digit)));
  }
  // Reads what the PIN field shows, found by its placeholder; a field without a value reads as
  // empty.
  static std::string entry(const TestDom& dom) {
    return dom.property(*dom.find_by_attribute("placeholder", "6-digit PIN"), "value").value_or("");
  }
};

TEST(PinPadPress, KeepsSixDigitsAndEditsTheEntry) {
  struct Case {
    const char* entry;
    const char* key;
    const char* after;
  };
  // The edges: a sixth digit still fits, a seventh is dropped, and backspace on an empty entry
  // leaves it empty.
  for (const Case& c : {Case{"12345", "6", "123456"}, Case{"123456", "7", "123456"}, Case{"", "\u232B", ""},
                        Case{"12", "\u232B", "1"}, Case{"1234", "Clear all", ""}, Case{"", "0", "0"}}) {
    EXPECT_EQ(pin_pad_press(c.entry, c.key), c.after) << c.entry << " + " << c.key;
  }
}

// The overlays stay mounted for a whole test, so an entry or error that a handler fails to clear
// would show up in the next request.
veltra::Element Overlays() {
  return veltra::html::div({}, veltra::component(OcdPinPromptOverlay),
                           veltra::component(ActionConfirmOverlay), veltra::component(OcdAppLockOverlay),
                           veltra::component(ResetPinFromEmailOverlay));
}

TEST_F(PinGateOverlays, ThePromptChecksLengthThenPinAndRunsTheActionOnce) {
  OCD_PIN_HASH.set(hash_pin("123456"));
  int runs = 0;
  request_pin_prompt({"Send this GIF?", "Send", TakeOnceAction([&] { ++runs; })});
  TestDom dom(Overlays);
  const auto backdrop = *dom.find_by_id("ocd-pin-prompt");
  EXPECT_EQ(dom.style(backdrop, "z-index"), "9800");

  // Five digits: the length message must come before any comparison with the hash.
  type(dom, "12345");
  dom.click(by_text(dom, "Send"));
  EXPECT_TRUE(dom.find_by_text("PIN must be exactly 6 digits."));
  EXPECT_EQ(runs, 0);

  // Now 123459, which has the right length and so reaches the PIN check.
  type(dom, "9");
  dom.click(by_text(dom, "Send"));
  EXPECT_TRUE(dom.find_by_text("Wrong PIN."));
  EXPECT_EQ(entry(dom), "123459") << "a wrong PIN keeps the digits";

  // The card sits inside the backdrop, whose own click cancels, so a click on the card must not
  // count as one on the backdrop.
  dom.click(*dom.find_by_id("ocd-pin-prompt-card"));
  EXPECT_TRUE(PENDING_PIN_PROMPT.peek()) << "a click on the card never cancels";

  // Backspace turns 123459 into 12345 and the 6 completes 123456.
  dom.click(by_text(dom, "\u232B"));
  type(dom, "6");
  dom.click(by_text(dom, "Send"));
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(PENDING_PIN_PROMPT.peek());
  EXPECT_FALSE(dom.find_by_id("ocd-pin-prompt"));

  // A second request in the same mounted tree shows whether the first one left its digits or its
  // error behind.
  request_pin_prompt({"Send this GIF?", "Send", TakeOnceAction([&] { ++runs; })});
  dom.settle();
  EXPECT_EQ(entry(dom), "") << "the next prompt starts empty";
  EXPECT_FALSE(dom.find_by_text("Wrong PIN."));
  dom.click(*dom.find_by_id("ocd-pin-prompt"));
  EXPECT_FALSE(PENDING_PIN_PROMPT.peek()) << "the backdrop cancels";
  EXPECT_EQ(runs, 1);
}

TEST_F(PinGateOverlays, AChoiceRunsAndClosesAndTheBackdropDoesNothing) {
  std::vector<std::string> ran;
  request_action_confirm({"Share location?",
                          "Pick one.",
                          {{"Approximate", TakeOnceAction([&] { ran.push_back("approx"); }), false},
                           {"Accurate", TakeOnceAction([&] {
                              // Filed while the first action is still running. choose() empties
                              // the signal after the action returns, so this request goes too and
                              // the dialog is gone below.
                              ran.push_back("accurate");
                              // A request filed by the option itself is cleared with the dialog.
                              request_action_confirm({"Again?", "", {}, std::nullopt});
                            }),
                            true}},
                          "https://maps.example/preview"});
  TestDom dom(Overlays);
  const auto backdrop = *dom.find_by_id("action-confirm");
  EXPECT_EQ(dom.style(backdrop, "z-index"), "10020");
  const auto frame = *dom.find_by_attribute("title", "Location that will be sent");
  EXPECT_EQ(dom.attribute(frame, "src"), "https://maps.example/preview");

  dom.click(backdrop);
  EXPECT_TRUE(PENDING_ACTION_CONFIRM.peek());

  dom.click(by_text(dom, "Accurate"));
  EXPECT_EQ(ran, std::vector<std::string>{"accurate"});
  EXPECT_FALSE(PENDING_ACTION_CONFIRM.peek());
  EXPECT_FALSE(dom.find_by_id("action-confirm"));

  request_action_confirm(
      {"Share?", "", {{"Here", TakeOnceAction([&] { ran.push_back("here"); }), true}}, {}});
  dom.settle();
  dom.click(*dom.find_by_attribute("aria-label", "Close"));
  EXPECT_FALSE(PENDING_ACTION_CONFIRM.peek());
  // Still the one entry from "Accurate": closing ran no action.
  EXPECT_EQ(ran.size(), 1u);
}

TEST_F(PinGateOverlays, TheLockShowsOnlyWithSwitchHashAndNotUnlocked) {
  struct Case {
    bool lock_switch;
    bool hash;
    bool unlocked;
  };
  // Walks all eight combinations: bit 1 is the switch, 2 the hash, 4 the unlocked flag. Only bits
  // == 3 (switch and hash, not unlocked) shows the lock; 7 adds the unlocked flag and hides it.
  for (int bits = 0; bits < 8; ++bits) {
    const Case c{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
    // Needed in each pass, because the hash is only ever set below: one from an earlier pass would
    // otherwise stay for a combination without it.
    app_client_store::testing::start_fresh_account();
    OCD_GATE_SIGNALS.app_lock.set(c.lock_switch);
    if (c.hash) OCD_PIN_HASH.set(hash_pin("123456"));
    APP_UNLOCKED.set(c.unlocked);
    TestDom dom(Overlays);
    EXPECT_EQ(dom.find_by_id("ocd-app-lock").has_value(), c.lock_switch && c.hash && !c.unlocked) << bits;
  }
}

TEST_F(PinGateOverlays, TheLockUnlocksWithTheRightPinAndKeepsTheRestInert) {
  OCD_GATE_SIGNALS.app_lock.set(true);
  OCD_PIN_HASH.set(hash_pin("123456"));
  TestDom dom(Overlays);
  const auto lock = *dom.find_by_id("ocd-app-lock");
  EXPECT_EQ(dom.style(lock, "z-index"), "2147483647");
  // Fatal on purpose, as the next line dereferences the last script.
  ASSERT_TRUE(dom.document().last());
  EXPECT_THAT(dom.document().last()->source(), HasSubstr("inert = true"));

  type(dom, "123");
  dom.click(by_text(dom, "Unlock"));
  EXPECT_TRUE(dom.find_by_text("Wrong PIN.")) << "no length message on the lock";
  EXPECT_EQ(entry(dom), "123");

  // The failed try kept 123, so these three digits complete 123456.
  type(dom, "456");
  dom.click(by_text(dom, "Unlock"));
  EXPECT_TRUE(APP_UNLOCKED.peek());
  EXPECT_FALSE(dom.find_by_id("ocd-app-lock"));
  // Unlocking runs the lock's effect again, and its release script is then the last one evaluated.
  EXPECT_THAT(dom.document().last()->source(), HasSubstr("inert = false"));
}

TEST_F(PinGateOverlays, ForgotPinSignsOutAndReloadsTheRoot) {
  OCD_GATE_SIGNALS.app_lock.set(true);
  set_ocd_gate_enabled("app_lock", true);
  OCD_PIN_HASH.set(hash_pin("123456"));
  save_ocd_pin_hash(hash_pin("123456"));
  TestDom dom(Overlays);
  dom.click(by_text(dom, "Forgot PIN? Sign out"));
  EXPECT_FALSE(OCD_PIN_HASH.peek()) << "the sign-out wipe took the hash";
  // Searches all scripts instead of the last one, since the lock's release script can follow the
  // reload.
  bool reloaded = false;
  for (const auto& script : dom.document().scripts()) {
    // Compares the whole source, so an edit to the overlay's reload script has to be repeated
    // here.
    reloaded |= script->source() == "(() => { try { window.location.assign('/'); } catch(e){} })();";
  }
  EXPECT_TRUE(reloaded);
  EXPECT_TRUE(ui_flags::SIGN_IN_SCREEN_REQUEST.peek());
  EXPECT_FALSE(dom.find_by_id("ocd-app-lock"));
}

}  // namespace
}  // namespace tavik::pin_gate
