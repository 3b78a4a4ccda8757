#include "desktop_host/key_order_gate.h"

#include <gtest/gtest.h>

namespace tavik::desktop_host {
namespace {

using Input = KeyOrderGate::Input;
using Seen = KeyOrderGate::Seen;
using std::chrono::milliseconds;
constexpr auto kWait = milliseconds(2000);

struct Gate {
  KeyOrderGate gate{kWait};
  KeyOrderGate::Clock::time_point t0 = KeyOrderGate::Clock::now();
  bool arrive(Input input, int at_ms = 0) { return gate.arrive(input, t0 + milliseconds(at_ms)); }
  std::size_t release(int at_ms) { return gate.release(t0 + milliseconds(at_ms)); }
  void saw(Seen seen, int at_ms = 0) { gate.page_saw(seen, t0 + milliseconds(at_ms)); }
  KeyOrderGate::Clock::time_point at(int ms) const { return t0 + milliseconds(ms); }
};

TEST(KeyOrderGate, AClickWaitsForTheKeysBeforeItAndEverythingAfterItWaitsBehindIt) {
  Gate g;
  EXPECT_TRUE(g.arrive(Input::KeyPress));
  EXPECT_TRUE(g.arrive(Input::Other));  // the key's release
  EXPECT_TRUE(g.arrive(Input::KeyPress));
  EXPECT_FALSE(g.arrive(Input::Button, 10));    // Send pressed
  EXPECT_FALSE(g.arrive(Input::Button, 20));    // and released
  EXPECT_FALSE(g.arrive(Input::Other, 25));     // the pointer moves on
  EXPECT_FALSE(g.arrive(Input::KeyPress, 30));  // typed after the click
  EXPECT_EQ(g.gate.held(), 4U);
  EXPECT_EQ(g.gate.deadline(), g.at(10) + kWait);

  g.saw(Seen::Key, 35);
  EXPECT_EQ(g.release(40), 0U);  // one key still on its way
  g.saw(Seen::Key, 45);
  // The click goes; the key typed after it waits until the page has the click.
  EXPECT_EQ(g.release(50), 3U);
  EXPECT_EQ(g.gate.buttons_behind(), 2U);
  EXPECT_EQ(g.gate.deadline(), g.at(50) + kWait);
  g.saw(Seen::Button, 55);
  g.saw(Seen::Button, 58);
  EXPECT_EQ(g.release(60), 1U);
  EXPECT_FALSE(g.gate.deadline());
  EXPECT_EQ(g.gate.keys_behind(), 1U);
  EXPECT_EQ(g.gate.written_off(), 0U);
}

TEST(KeyOrderGate, TheFirstKeyAfterAClickWaitsForTheClick) {
  Gate g;
  EXPECT_TRUE(g.arrive(Input::Button));
  EXPECT_TRUE(g.arrive(Input::Button));
  EXPECT_TRUE(g.arrive(Input::Other));  // motion passes while nothing is held
  EXPECT_FALSE(g.arrive(Input::KeyPress, 5));
  g.saw(Seen::Button);
  EXPECT_EQ(g.release(6), 0U);
  g.saw(Seen::Button);
  EXPECT_EQ(g.release(7), 1U);
}

TEST(KeyOrderGate, InputOfOneKindGoesAtOnceWhenThePageHasEveryEventOfTheOther) {
  Gate g;
  EXPECT_TRUE(g.arrive(Input::Button));
  EXPECT_TRUE(g.arrive(Input::Button));  // buttons after buttons never wait
  g.saw(Seen::Button);
  g.saw(Seen::Button);
  EXPECT_TRUE(g.arrive(Input::KeyPress));
  EXPECT_TRUE(g.arrive(Input::KeyPress));  // keys after keys never wait
  g.saw(Seen::Key);
  g.saw(Seen::Key);
  EXPECT_TRUE(g.arrive(Input::Button));
  EXPECT_EQ(g.gate.held(), 0U);
}

TEST(KeyOrderGate, AnEventThePageNeverReportsHoldsInputOnlyUntilTheLongestWait) {
  Gate g;
  g.arrive(Input::KeyPress);
  g.arrive(Input::KeyPress);
  g.saw(Seen::Key);
  EXPECT_FALSE(g.arrive(Input::Button, 100));
  EXPECT_FALSE(g.arrive(Input::Other, 150));
  EXPECT_EQ(g.release(2099), 0U);
  EXPECT_EQ(g.release(2100), 2U);
  EXPECT_EQ(g.gate.written_off(), 1U);
  // Written off: the next click does not wait for that key again.
  g.saw(Seen::Button);
  EXPECT_TRUE(g.arrive(Input::Button, 2200));
}

TEST(KeyOrderGate, AClickWaitsForASlowPageAsLongAsItKeepsReporting) {
  Gate g;
  for (int i = 0; i < 5; ++i) g.arrive(Input::KeyPress);
  EXPECT_FALSE(g.arrive(Input::Button, 0));
  for (int i = 1; i <= 4; ++i) {
    g.saw(Seen::Key, i * 1500);
    EXPECT_EQ(g.release(i * 1500 + 1999), 0U) << i;
  }
  g.saw(Seen::Key, 7000);
  EXPECT_EQ(g.release(7000), 1U);
  EXPECT_EQ(g.gate.written_off(), 0U);
}

TEST(KeyOrderGate, AnEventThatReachesTheFrontBehindOthersWaitsFromThen) {
  Gate g;
  g.arrive(Input::KeyPress);
  EXPECT_FALSE(g.arrive(Input::Button, 0));
  g.arrive(Input::Button, 10);
  g.arrive(Input::KeyPress, 20);
  g.saw(Seen::Key);
  EXPECT_EQ(g.release(1000), 2U);  // the click
  EXPECT_EQ(g.gate.deadline(), g.at(1000) + kWait);
  EXPECT_EQ(g.release(2999), 0U);
  EXPECT_EQ(g.release(3000), 1U);  // the page never reported the click
  EXPECT_EQ(g.gate.written_off(), 2U);
}

TEST(KeyOrderGate, ThePageCannotReportMoreThanWasHanded) {
  Gate g;
  g.arrive(Input::KeyPress);
  for (int i = 0; i < 50; ++i) g.saw(Seen::Key);  // a page that claims keys it never got
  g.arrive(Input::KeyPress);
  EXPECT_EQ(g.gate.keys_behind(), 1U);
  EXPECT_FALSE(g.arrive(Input::Button));
}

TEST(KeyOrderGate, AFullHoldWritesOffWhatThePageOwes) {
  Gate g;
  g.arrive(Input::KeyPress);
  EXPECT_FALSE(g.arrive(Input::Button));
  for (std::size_t i = 1; i < KeyOrderGate::kMostHeld; ++i) EXPECT_FALSE(g.arrive(Input::Other));
  EXPECT_EQ(g.release(1), 0U);
  EXPECT_FALSE(g.arrive(Input::Other, 2));
  EXPECT_EQ(g.release(3), KeyOrderGate::kMostHeld + 1);
  EXPECT_EQ(g.gate.written_off(), 1U);
}

// A busy X server stamped "t t" with one time: the second press of the key
// is a new one until the page has had the first; a Shift the page took no
// action on comes back once, after the page had it.
TEST(HandedKeys, APressComesBackOnlyOnceAndOnlyAfterThePageHadIt) {
  HandedKeys keys;
  const HandedKeys::Identity t{1000, 28, 0};
  const HandedKeys::Identity shift{1000, 50, 0};
  keys.handed(shift, 1);
  keys.handed(t, 2);
  EXPECT_FALSE(keys.comes_back(t, 1)) << "the page has not had the first t yet: a new press";
  keys.handed(t, 3);
  EXPECT_TRUE(keys.comes_back(shift, 1));
  EXPECT_FALSE(keys.comes_back(shift, 3)) << "it came back already";
  EXPECT_TRUE(keys.comes_back(t, 3)) << "a t the page had";
  EXPECT_TRUE(keys.comes_back(t, 3)) << "and the other";
  EXPECT_FALSE(keys.comes_back(t, 3)) << "both came back";
  EXPECT_FALSE(keys.comes_back({1001, 28, 0}, 3)) << "another time is another press";
}

TEST(KeyOrderGate, ThePageReportNamesAKeyOrAButton) {
  EXPECT_EQ(input_seen("key"), Seen::Key);
  EXPECT_EQ(input_seen("button"), Seen::Button);
  for (const char* bad : {"Key", "", "key ", "keys", "\"key\"", "1"}) EXPECT_FALSE(input_seen(bad)) << bad;
}

}  // namespace
}  // namespace tavik::desktop_host
