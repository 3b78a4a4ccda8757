/*
 * Tests two rules of the PIN gate on a fresh account: a switch counts only while a PIN hash is
 * stored, and the pending prompt holds one request whose action can be taken once. The first test
 * writes the local store and then sets the signals from the init functions, so the order of those
 * steps matters.
 */
#include "src/ui/app/pin_gate/pin_gate.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/string_values.h"

namespace tavik::pin_gate {
namespace {

// Starts a fresh account on both sides of a test, so a stored switch or hash does not reach the
// next one.
class PinGate : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(PinGate, TheSwitchGatesOnlyWhileAPinIsStored) {
  EXPECT_FALSE(pin_gate_applies(OCD_GATE_EDIT_CHANNEL));

  local_store::store_put_bool("app.chat.ocd_gate_edit_channel", true);
  local_store::put_string_value("app.chat.ocd_pin_hash", "");
  OCD_GATE_EDIT_CHANNEL.set(init_edit_channel_gate());
  OCD_PIN_HASH.set(init_pin_hash());
  EXPECT_TRUE(OCD_GATE_EDIT_CHANNEL.peek());
  EXPECT_FALSE(pin_gate_applies(OCD_GATE_EDIT_CHANNEL)) << "an empty hash is no PIN";

  local_store::put_string_value("app.chat.ocd_pin_hash", std::string(64, 'a'));
  OCD_PIN_HASH.set(init_pin_hash());
  EXPECT_TRUE(pin_gate_applies(OCD_GATE_EDIT_CHANNEL));
}

TEST_F(PinGate, ANewerPromptDropsTheWaitingActionAndAnActionRunsOnce) {
  int first = 0;
  int second = 0;
  request_pin_prompt({"One?", "Go", TakeOnceAction([&] { ++first; })});
  request_pin_prompt({"Two?", "Go", TakeOnceAction([&] { ++second; })});
  ASSERT_TRUE(PENDING_PIN_PROMPT.peek().has_value());
  EXPECT_EQ(PENDING_PIN_PROMPT.peek()->title, "Two?");

  const PinPromptRequest copy = *PENDING_PIN_PROMPT.peek();
  auto action = copy.action.take();
  ASSERT_TRUE(action.has_value());
  (*action)();
  EXPECT_FALSE(PENDING_PIN_PROMPT.peek()->action.take().has_value()) << "copies share one holder";
  // The second request replaced the first whole, action included, so nothing was left to run it.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
}  // namespace tavik::pin_gate
