#include "src/ui/call_runtime/session_catch_up.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/call_runtime/hex_frames.h"
#include "src/ui/call_runtime/realtime_channel.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/inbound_dm_records/received_dm_channels.h"
#include "src/ui/state/signal_queue/refresh_tick.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_runtime {
namespace {

using veltra::testing::FakeScript;

constexpr const char* kKnownChannel = "grp-1:general";  // a chat the catch-up knows
constexpr const char* kOfflineDm = "app-dm:tavikaccountid7-tavikaccountid9";

// Connect scripts are told apart by how their source begins; the fixture leaves them unanswered so
// that a test decides when a session opens or closes.
bool is_connect_script(const FakeScript& s) { return s.source().starts_with("const twHost"); }

// The channel over a fake page, against the stand-in: the page answers every
// script but the connect scripts, which the test drives.
class SessionCatchUp : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    sign_in(kOwnToken);  // the stand-in lists the DM channels of the caller it reads from the token
    // The channel, the tick throttle and the outbound queue outlive a single test, so each starts
    // from a cleared state.
    testing::reset_realtime_channel();
    signal_queue::testing::reset_refresh_tick_throttle();
    // A draw of 0 makes each back-off exactly half its base: the first reconnect comes after 1000
    // × 0.5 = 500 ms.
    testing::set_random_source([] { return 0.0; });
    wire::take_outbound_frames();
    wire::install_realtime_channel_hooks({.open = open_realtime_channel,
                                          .close = close_realtime_channel,
                                          .wake_flusher = schedule_wire_flush});
    // Scripts other than the connect scripts are answered as soon as they are evaluated, so no
    // flush is left waiting on the page.
    page.on_evaluate([](FakeScript& s) {
      if (s.source().starts_with("const hs = [")) {
        s.page_return(1);  // a flush of the one SubscribeBatch
      } else if (!is_connect_script(s)) {
        s.page_return();
      }
    });
    store::I64Value mark;
    mark.set_value(100);
    // Stored before the channel opens, so that the catch-up finds a known chat to ask for.
    app_client_store::set_value(local_store::last_delivered_key(kKnownChannel), mark);
    // This DM exists only on the service, so it can reach the received list only through a fetch.
    stand_in().put_state("dm-channels/tavikaccountid7", {{"dm_channels",
                                                          {{{"channel_id", kOfflineDm},
                                                            {"peer_tavikaccountid", "tavikaccountid9"},
                                                            {"peer_username", "nine"}}}}});
  }
  void TearDown() override {
    testing::reset_realtime_channel();
    // Dropping the scripts and running until idle lets whatever still waits on the page finish
    // while the fixture is alive.
    for (const auto& s : page.scripts()) s->page_drop();
    veltra::testing::run_until_idle();
    // 100 s outlasts both the Ready wait and the longest back-off, 30 s × 1.5 = 45 s, so no sleep
    // carries over into the next test.
    clock.advance(100000);
    wire::install_realtime_channel_hooks({});
    wire::take_outbound_frames();
    testing::set_random_source({});
    signal_queue::testing::reset_refresh_tick_throttle();
    StandInTest::TearDown();
  }

  // The last match wins, so after a reconnect the test speaks for the new session. The result is
  // null until the channel has run a connect script, and page_says needs one.
  std::shared_ptr<FakeScript> latest_connect() const {
    std::shared_ptr<FakeScript> out;
    for (const auto& s : page.scripts())
      if (is_connect_script(*s)) out = s;
    return out;
  }
  void page_says(const std::string& text) {
    latest_connect()->page_send(text);
    veltra::testing::run_until_idle();
  }
  void ready_frame() {
    wire::WireFrame frame;
    // Marks the frame as a Ready although it carries no lists.
    frame.mutable_ready();
    page_says("f:" + encode_frame_hex(wire::encode_wire_frame(frame)));
  }
  // The chat was kept current by live messages; a pull forgets it.
  static void keep_current() { conversation::note_latest_page(kKnownChannel, 5); }
  // Turns true as soon as the pull starts, because currency is forgotten before the pull first
  // waits for the service.
  static bool pulled() { return !conversation::is_current(kKnownChannel); }

  static std::size_t list_fetches() { return stand_in().requests("chat_api", "/v1/me/dm-channels").size(); }
  // Counts only message requests that name kKnownChannel, so requests for other chats do not pass
  // for its catch-up.
  static std::size_t catch_ups() {
    std::size_t n = 0;
    for (const auto& request : stand_in().requests("chat_api", "/v1/messages")) {
      if (request.at("query").get<std::string>().find(kKnownChannel) != std::string::npos) ++n;
    }
    return n;
  }

  veltra::testing::FakeDocument page;
  veltra::DocumentInstallation installed{page};
  veltra::testing::VirtualClock clock;
};

TEST_F(SessionCatchUp, WithoutReadyTheSessionFetchesTheListsAndCatchesUpAfterItsWait) {
  keep_current();
  // The tick is global, so the test compares it with its value before the session instead of with
  // a fixed number.
  const auto tick = signal_queue::REFRESH_TICK.peek();
  open_realtime_channel();
  page_says("open");
  // One millisecond short of the wait, to pin the pull to exactly 3000 ms after the open.
  clock.advance(kReadyWaitMs - 1);
  EXPECT_FALSE(pulled()) << "the Ready frame may still come";

  clock.advance(1);
  EXPECT_TRUE(pulled());
  EXPECT_NE(signal_queue::REFRESH_TICK.peek(), tick) << "the open chat loads its latest page";
  // The catch-up is requested only after the list fetch has finished and been merged, so once it
  // is seen the checks below need no further waiting.
  ASSERT_TRUE(veltra::testing::run_until([] { return catch_ups() >= 1; }));
  EXPECT_EQ(list_fetches(), 1u);
  const auto& received = inbound_dm_records::RECEIVED_DM_CHANNELS.peek();
  ASSERT_EQ(received.size(), 1u) << "a chat started while offline joins the list";
  EXPECT_EQ(received[0].chat_id(), kOfflineDm);
}

TEST_F(SessionCatchUp, OnePullPerSessionWhicheverOfReadyAndTheWaitComesFirst) {
  // The Ready frame within the wait pulls; the wait then pulls nothing.
  keep_current();
  open_realtime_channel();
  page_says("open");
  ready_frame();
  EXPECT_TRUE(pulled());
  ASSERT_TRUE(veltra::testing::run_until([] { return catch_ups() >= 1; }));
  // Marked current again, so that a second pull would show.
  keep_current();
  clock.advance(kReadyWaitMs);
  EXPECT_FALSE(pulled()) << "the Ready frame took the session's pull";
  ready_frame();
  EXPECT_FALSE(pulled()) << "a second Ready of the session";

  // The next session has no Ready within its wait: the wait pulls, and a
  // Ready coming after it pulls nothing more.
  page_says("closed");
  // The 500 ms of the first back-off pass, and the channel runs a new connect script for the next
  // line to answer.
  clock.advance(500);
  page_says("open");
  clock.advance(kReadyWaitMs);
  EXPECT_TRUE(pulled());
  // One fetch over both sessions: the first one's pull came from its Ready, which does not ask for
  // the list.
  ASSERT_TRUE(veltra::testing::run_until([] { return list_fetches() == 1; }));
  keep_current();
  ready_frame();
  EXPECT_FALSE(pulled());
}

// Checks that a wait left over from a closed session neither pulls nor shortens the wait of the
// session that follows.
TEST_F(SessionCatchUp, ASessionThatEndsBeforeItsWaitLeavesThePullToTheNextOne) {
  keep_current();
  open_realtime_channel();
  page_says("open");
  // The session closes at 2000 ms, so its reconnect is due at 2500 and its own wait ends at 3000.
  clock.advance(kReadyWaitMs - 1000);
  page_says("closed");
  clock.advance(1000);  // the reconnect starts, and the first wait runs out
  EXPECT_FALSE(pulled()) << "nothing is pulled while the channel is not open";

  page_says("open");
  // Counted from the second open at 3000 ms, so the pull is due at 6000.
  clock.advance(kReadyWaitMs - 1);
  EXPECT_FALSE(pulled()) << "the new session waits the whole wait";
  clock.advance(1);
  EXPECT_TRUE(pulled());
  // A single fetch shows that the first session's wait added none of its own.
  ASSERT_TRUE(veltra::testing::run_until([] { return list_fetches() == 1; }));
}

}  // namespace
}  // namespace tavik::call_runtime
