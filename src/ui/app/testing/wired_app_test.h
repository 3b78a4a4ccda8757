#pragma once
// Tests only: App as the program starts it, against the stand-in, with a
// fake desktop; a test's stand-in state goes in before_start, and TearDown
// runs out what the App left on its clock.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

#include "src/ui/app/app.h"
#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/outbox_media.h"
#include "src/ui/chat_messages_api/send_path_services.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/history_sync/chat_catch_up.h"
#include "src/ui/state/dm_inbound/dm_inbound_services.h"
#include "src/ui/state/user_state_sync/user_state_hydrate.h"
#include "src/ui/state/user_state_sync/user_state_push.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/testing/fake_network_monitor.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"
#include "wire/outbound_frames.h"

namespace tavik::app {

// App as the program starts it, against the stand-in, with a fake desktop.
class WiredAppTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(api::kOwnToken);
    stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
    before_start();
    start_app();
    // This page answers no connect script: a channel opened by a pushed
    // state's notice would wait on it past the test. Its frames only queue.
    wire::RealtimeChannelHooks realtime = wire::installed_realtime_channel_hooks();
    realtime.open = [] {};
    wire::install_realtime_channel_hooks(std::move(realtime));
    // The page answers the start-up renewal check: the token is still fresh.
    const auto still_fresh = [answer = renewal_answer()](veltra::testing::FakeScript& script) {
      if (script.source().starts_with("const sessionText = ") && !script.channel().resolved()) {
        script.page_return(answer);
      }
    };
    // The shell opens the realtime channel as it mounts: this page has none,
    // so the channel's task ends and no reconnect waits past the test.
    const auto no_channel = [still_fresh](veltra::testing::FakeScript& script) {
      still_fresh(script);
      if (script.source().starts_with("const twHost") && !script.channel().resolved())
        script.page_send("wt-unsupported");
    };
    for (const auto& script : dom_->document().scripts()) no_channel(*script);
    dom_->document().on_evaluate(no_channel);
    // The start-up pull of the friend graph is done with the stand-in
    // before a test scripts its faults.
    // The pull's end also hydrates the friend graph, whose last request is
    // the Home events: its own friends request must not take a test's fault.
    ASSERT_TRUE(veltra::testing::run_until(
        [] { return recorded("/v1/me/friends").size() >= 2 && !recorded("/v1/me/home-events").empty(); }));
  }
  void TearDown() override {
    unmount();
    api::testing::reset_send_path_services();
    api::testing::reset_friendship_services();
    api::testing::reset_outbox_media_backend();
    history_sync::testing::reset_catch_up_services();
    dm_inbound::set_dm_inbound_services({});
    StandInTest::TearDown();
  }

  // The stand-in state a test needs before App starts.
  virtual void before_start() {}
  // What the page answers a renewal.
  virtual nlohmann::json renewal_answer() const { return {{"ok", true}, {"reason", "still_fresh"}}; }
  virtual void start_app() { dom_.emplace(App); }

  // Ends the running App. fetch_me starts the user-state pull in the
  // background; it must not reach the next App or test. A user-state push
  // asked for meanwhile (the start-up lootbox credit asks for one) waits on
  // this App's clock, so it goes out before the clock goes, and its answer
  // (which opens the realtime channel in the page) comes back before the
  // page goes.
  void unmount() {
    if (!dom_) return;
    veltra::testing::run_until([] { return !user_state_sync::testing::user_state_pull_running(); },
                               std::chrono::seconds(10));
    // A session renewed during the wait schedules the push again.
    for (int round = 0; round < 5 && user_state_sync::testing::user_state_push_pending(); ++round) {
      dom_->advance(user_state_sync::kUserStatePushDelayMs);
      veltra::testing::run_until([] { return !user_state_sync::testing::user_state_push_pending(); },
                                 std::chrono::seconds(10));
    }
    // Detached retries (a group's roles, a failed pull, the tick's deferred
    // bump) sleep on this App's clock: run out those due soon, letting their
    // requests answer in between, so none waits on a clock that goes.
    for (int round = 0; round < 20; ++round) {
      const std::int64_t next = dom_->clock().next_timer_in();
      if (next < 0 || next > 10'000) break;
      dom_->advance(next);
      veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(100));
    }
    dom_.reset();
    (void)wire::take_outbound_frames();
  }

  static nlohmann::json recorded(std::string_view path) { return stand_in().requests("chat_api", path); }

  veltra::testing::FakeNotifier desktop_;
  veltra::testing::FakeNetworkMonitor network_;
  std::optional<veltra::testing::TestDom> dom_;
};

}  // namespace tavik::app
