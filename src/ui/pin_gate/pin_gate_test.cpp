/*
 * Pins down the hash format, the loading of switches and hash from the store, the ask-or-run
 * decision and the once-only action. The signals are globals shared by all tests, so the fixture
 * starts a fresh account around each test that touches them. Resetting the signals stands in for a
 * restart: the next peek reads the store again.
 */
#include "src/ui/pin_gate/pin_gate.h"

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <openssl/sha.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/string_values.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::pin_gate {
namespace {

// Resetting on both sides keeps a test clear of what ran before it and leaves no switch, hash or
// pending request for the tests after it.
class PinGate : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Fixed digests catch a change that would lock out PINs already stored, even if hash_pin still
// agreed with itself. "000000" also shows that the PIN is hashed as text, with its leading zeros.
TEST(HashPin, MatchesTheKnownVectors) {
  struct Case {
    const char* pin;
    const char* hash;
  };
  for (const Case& c : {
           Case{"123456", "f07cceee543ee8a0a4b856f2d1a4d9de61855414333daca4027bdb9f8ba7e4ce"},
           Case{"000000", "7b6512ff583e98ae25210593f3e4f7ca697660eeee29949af4d7256b8c21e555"},
       }) {
    EXPECT_EQ(hash_pin(c.pin), c.hash) << c.pin;
  }
}

TEST(HashPin, TheFirstRoundHashesPrefixColonAndPin) {
  // Recompute with the rounds spelled out: a missing colon or a hex-form
  // round changes every digit.
  const std::string first = "app.tabs.lck_key.v2:42";
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(first.data()), first.size(), digest);
  // One round is done above, so starting at 1 adds 99,999 and matches the total in hash_pin. The
  // two-digit PIN is fine here, as hash_pin checks no length; the overlay does.
  for (int i = 1; i < 100'000; ++i) SHA256(digest, sizeof digest, digest);
  std::string hex;
  for (unsigned char b : digest) hex += fmt::format("{:02x}", b);
  EXPECT_EQ(hash_pin("42"), hex);
  EXPECT_NE(hash_pin(" 42"), hex) << "the PIN is hashed as typed, untrimmed";
}

TEST_F(PinGate, SwitchesAndHashReadFromTheStoreAndOffWhenAbsentOrEmpty) {
  EXPECT_FALSE(OCD_GATE_SIGNALS.send_gif.peek());
  EXPECT_EQ(OCD_PIN_HASH.peek(), std::nullopt);

  set_ocd_gate_enabled("send_gif", true);
  local_store::put_string_value("app.chat.ocd_pin_hash", "");
  // The peeks above have already loaded both signals, and the two writes touch only the store.
  // Without this reset the checks below would still see the old values.
  veltra::reset_all_global_signals();
  EXPECT_TRUE(OCD_GATE_SIGNALS.send_gif.peek());
  EXPECT_EQ(OCD_PIN_HASH.peek(), std::nullopt) << "an empty hash is no PIN";
  // by_key pairs keys and signals by position, so these check one entry inside the table, index
  // 18, and the last, index 25.
  EXPECT_EQ(OCD_GATE_SIGNALS.by_key("send_gif"), &OCD_GATE_SIGNALS.send_gif);
  EXPECT_EQ(OCD_GATE_SIGNALS.by_key("login_pin"), &OCD_GATE_SIGNALS.login_pin);
  EXPECT_EQ(OCD_GATE_SIGNALS.by_key("nope"), nullptr);

  save_ocd_pin_hash(std::string(64, 'a'));
  veltra::reset_all_global_signals();
  EXPECT_EQ(OCD_PIN_HASH.peek(), std::string(64, 'a'));
}

TEST_F(PinGate, TheCallingConventionAsksOnlyWithTheSwitchOnAndAPinSet) {
  struct Case {
    bool switch_on;
    bool pin_set;
    bool asks;
  };
  for (const Case& c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                        Case{true, true, true}}) {
    // Each case needs its own fresh account, or the hash and prompt of one would carry into the
    // next.
    app_client_store::testing::start_fresh_account();
    OCD_GATE_SIGNALS.delete_message.set(c.switch_on);
    if (c.pin_set) OCD_PIN_HASH.set(hash_pin("123456"));
    int runs = 0;
    EXPECT_EQ(run_gated(OCD_GATE_SIGNALS.delete_message, "Delete this message?", "Delete", [&] { ++runs; }),
              c.asks);
    EXPECT_EQ(runs, c.asks ? 0 : 1) << c.switch_on << c.pin_set;
    // ASSERT rather than EXPECT, because the lines below dereference the optional.
    ASSERT_EQ(PENDING_PIN_PROMPT.peek().has_value(), c.asks);
    if (c.asks) {
      EXPECT_EQ(PENDING_PIN_PROMPT.peek()->title, "Delete this message?");
      EXPECT_EQ(PENDING_PIN_PROMPT.peek()->confirm_label, "Delete");
    }
  }
}

TEST_F(PinGate, AnActionRunsAtMostOnceAndIsDroppedOnReplacementAndSignOut) {
  int first = 0;
  int second = 0;
  request_pin_prompt({"One?", "Go", TakeOnceAction([&] { ++first; })});
  const TakeOnceAction replaced = PENDING_PIN_PROMPT.peek()->action;
  request_pin_prompt({"Two?", "Go", TakeOnceAction([&] { ++second; })});
  EXPECT_EQ(PENDING_PIN_PROMPT.peek()->title, "Two?");

  // The copied request shares its holder with the pending one. Running the copy empties that
  // holder, so the second run finds nothing and the count stays at 1.
  const PinPromptRequest copy = *PENDING_PIN_PROMPT.peek();
  copy.action.run_once();
  PENDING_PIN_PROMPT.peek()->action.run_once();  // a double confirm
  EXPECT_EQ(second, 1);
  EXPECT_EQ(first, 0);

  // The sign-out reset drops both pending requests unrun and locks again.
  int dropped = 0;
  request_pin_prompt({"Three?", "Go", TakeOnceAction([&] { ++dropped; })});
  request_action_confirm(
      {"Share?", "Where", {{"Here", TakeOnceAction([&] { ++dropped; }), true}}, std::nullopt});
  // Both flags are moved off their defaults first, so the checks after the reset prove that it put
  // them back.
  APP_UNLOCKED.set(true);
  OCD_GATE_SIGNALS.app_lock.set(true);
  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(PENDING_PIN_PROMPT.peek(), std::nullopt);
  EXPECT_EQ(PENDING_ACTION_CONFIRM.peek(), std::nullopt);
  EXPECT_FALSE(APP_UNLOCKED.peek());
  EXPECT_FALSE(OCD_GATE_SIGNALS.app_lock.peek());
  EXPECT_EQ(dropped, 0);
}

}  // namespace
}  // namespace tavik::pin_gate
