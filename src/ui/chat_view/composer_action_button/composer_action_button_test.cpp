/*
 * Checks the button's role, look and clicks by rendering it inside a small host whose callbacks
 * write their names into a shared list. Each test sets the inputs and clears the list before
 * building its dom, because the host reads the inputs at its first render. Later changes go
 * through the published signal. The click window is also checked directly, without a dom.
 */
#include "src/ui/chat_view/composer_action_button/composer_action_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/components/icons.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"

namespace tavik::chat_view::composer_action_button {
namespace {

using veltra::testing::TestDom;

struct Harness {
  bool ready = false;
  bool forced = false;
  bool disabled = false;
};

Harness harness;
std::vector<std::string> calls;
// Set by Host on render, so it belongs to the dom built last.
veltra::Signal<bool> ready_signal;

veltra::Element Host() {
  auto ready = veltra::use_signal(harness.ready);
  ready_signal = ready;
  return veltra::component(ComposerActionButton, {.send_ready = ready,
                                                  .send_forced = harness.forced,
                                                  .disabled = harness.disabled,
                                                  .on_send = [] { calls.push_back("send"); },
                                                  .on_voice = [] { calls.push_back("voice"); },
                                                  .on_disabled_click = [] { calls.push_back("disabled"); }});
}

TEST(ComposerActionButton, RoleLookAndClickFollowTheInputs) {
  struct Case {
    Harness in;
    const char* role;
    const char* opacity;
    const char* cursor;
    const char* call;
  };
  // Forcing gives the send role without text, and disabling changes the look and the callback but
  // not the role or the icon.
  const Case cases[] = {
      {{false, false, false}, "voice", "1", "pointer", "voice"},
      {{true, false, false}, "send", "1", "pointer", "send"},
      {{false, true, false}, "send", "1", "pointer", "send"},
      {{true, false, true}, "send", "0.5", "default", "disabled"},
      {{false, false, true}, "voice", "0.5", "default", "disabled"},
  };
  for (const Case& c : cases) {
    harness = c.in;
    calls.clear();
    TestDom dom(Host);
    const auto button = dom.find_by_attribute("data-app-test", "composer-action-button");
    ASSERT_TRUE(button);
    EXPECT_EQ(dom.attribute(*button, "data-role"), c.role);
    EXPECT_EQ(dom.style(*button, "opacity"), c.opacity);
    EXPECT_EQ(dom.style(*button, "cursor"), c.cursor);
    const auto icon = std::string(c.role) == "send" ? components::Icon::Send : components::Icon::Microphone;
    EXPECT_NE(dom.html(*button).find(components::icon_shapes(icon).shapes), std::string::npos);
    dom.click(*button);
    EXPECT_EQ(calls, std::vector<std::string>{c.call});
  }
}

TEST(ComposerActionButton, FlippingTheSignalSwapsTheIcon) {
  harness = {};
  calls.clear();
  TestDom dom(Host);
  const auto button = dom.find_by_attribute("data-app-test", "composer-action-button");
  ASSERT_TRUE(button);
  EXPECT_EQ(dom.attribute(*button, "data-role"), "voice");
  // The button found before the flip is used after it as well: the role changes on the same
  // element.
  ready_signal.set(true);
  dom.settle();
  EXPECT_EQ(dom.attribute(*button, "data-role"), "send");
  dom.click(*button);
  EXPECT_EQ(calls, std::vector<std::string>{"send"});
}

TEST(ComposerActionButton, ADoubleClickOnSendSendsOnceAndRecordsNothing) {
  harness = {.ready = true};
  calls.clear();
  TestDom dom(Host);
  const auto button = dom.find_by_attribute("data-app-test", "composer-action-button");
  ASSERT_TRUE(button);
  dom.click(*button);
  // The test's on_send only records its name, so the emptying that a real send causes is done by
  // hand.
  ready_signal.set(false);  // the send emptied the composer
  dom.settle();
  ASSERT_EQ(dom.attribute(*button, "data-role"), "voice");
  dom.advance(kSecondClickMs / 2);
  dom.click(*button);
  EXPECT_EQ(calls, std::vector<std::string>{"send"}) << "the second click starts no recording";
  // 300 ms had passed at the dropped click; 600 more make 900 since the send, outside the window.
  // The dropped click did not start a new window.
  dom.advance(kSecondClickMs);
  dom.click(*button);
  EXPECT_EQ(calls, (std::vector<std::string>{"send", "voice"})) << "a later click on the microphone records";
}

TEST(ComposerActionButton, SecondClickWindow) {
  struct Case {
    std::optional<std::int64_t> last_send_ms;
    std::int64_t now_ms;
    bool second;
  };
  // The second row has a send at time 0, which is still a send: only an empty optional means none.
  // The window is half open, so 599 ms after the send counts and 600 ms does not.
  const Case cases[] = {
      {std::nullopt, 100, false},  // never sent
      {0, 100, true},
      {10'000, 10'000, true},  // the same moment
      {10'000, 10'000 + kSecondClickMs - 1, true},
      {10'000, 10'000 + kSecondClickMs, false},
      {10'000, 9'000, false},  // the clock moved back
  };
  for (const Case& c : cases)
    EXPECT_EQ(is_second_click_of_send(c.last_send_ms, c.now_ms), c.second) << c.now_ms;
}

}  // namespace
}  // namespace tavik::chat_view::composer_action_button
