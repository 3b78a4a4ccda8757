/*
 * Drives the realtime channel through a fake page, with no socket and no real waiting. The channel
 * evaluates scripts in the document; the tests tell connect scripts from flush scripts by their
 * opening text and play the page's part, reporting "open", "closed" or a frame through the first
 * kind and returning the number of frames written through the second. Back-off runs on a virtual
 * clock with a fixed random draw, so each reconnect is due at an exact millisecond. Channel,
 * queue, subscriptions and account are process-wide, so the fixture resets them around each test.
 * Tests of the delay, batch and text helpers call plain functions and need no fixture.
 */
#include "src/ui/call_runtime/realtime_channel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/models/proto/account_session.pb.h"
#include "src/ui/call_runtime/hex_frames.h"
#include "src/ui/call_runtime/realtime_log.h"
#include "src/ui/call_runtime/reconnect_backoff.h"
#include "src/ui/call_runtime/subscribe_batch.h"
#include "src/ui/call_runtime/wt_text.h"
#include "src/ui/chat_messages_api/outbox.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/session/sign_out.h"
#include "src/ui/state/session/store_session.h"
#include "veltra/logging.h"
#include "veltra/network_monitor.h"
#include "veltra/testing/fake_document.h"
#include "veltra/testing/fake_network_monitor.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"
#include "wire/channel_subscriptions.h"
#include "wire/frame_senders.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_runtime {
namespace {

using local_store::testing::sign_in_as;
using veltra::testing::FakeScript;

constexpr const char* kDmId = "app-dm:tavikaccountid1-tavikaccountid2";

// Scripts are told apart by their first words alone, so a change to how the channel begins either
// script has to be repeated in these two functions, or the tests count no connects or flushes.
bool is_connect(const FakeScript& s) { return s.source().starts_with("const twHost"); }
bool is_flush(const FakeScript& s) { return s.source().starts_with("const hs = ["); }

// The framed entries a flush script carries, decoded.
std::vector<std::string> flushed_frames(const FakeScript& s) {
  // Reads the quoted hex strings between the opening bracket and the closing "];". With
  // ["6162","63"] it takes 6162, moves past its closing quote, then takes 63.
  std::vector<std::string> out;
  const std::string& src = s.source();
  const std::size_t end = src.find("];\n");
  std::size_t at = std::string("const hs = [").size();
  while (at < end) {
    const std::size_t open = src.find('"', at);
    const std::size_t close = src.find('"', open + 1);
    // Ends the loop after the last entry and for an empty list: the next quote then lies past the
    // bracket or is npos, which compares greater than any position.
    if (open >= end) break;
    out.push_back(decode_frame_hex(src.substr(open + 1, close - open - 1)));
    at = close + 1;
  }
  return out;
}

// A frame as the tests name it: "sub:<id>", "batch:<ids joined by ,>", or
// "raw:<bytes>" for anything else.
std::string describe(const std::string& framed) {
  // The first four bytes are a prefix in front of the encoded frame, so they are skipped here and
  // for the raw form. The input must hold at least four bytes, or substr throws. Test payloads
  // such as "early" come out as raw because they yield neither kind of subscription.
  auto frame = wire::decode_wire_frame(std::string_view(framed).substr(4));
  if (frame && frame->has_subscribe()) return "sub:" + frame->subscribe().channel_id();
  if (frame && frame->has_subscribe_batch()) {
    std::string ids;
    for (const auto& id : frame->subscribe_batch().channel_ids()) ids += (ids.empty() ? "" : ",") + id;
    return "batch:" + ids;
  }
  return "raw:" + framed.substr(4);
}

// Leaves each test signed in, with the hooks installed, an empty queue and no connect started.
class RealtimeChannel : public ::testing::Test {
 protected:
  // Order matters. The account is cleared before the sign-in at the end, which would otherwise be
  // wiped, and frames left in the queue are taken out before the hooks exist, so nothing can wake
  // a flusher for them.
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    testing::reset_realtime_channel();
    // Reads the member at each draw, so a test can change the next delay by assigning draw before
    // it reports "closed".
    testing::set_random_source([this] { return draw; });
    wire::take_outbound_frames();
    wire::install_realtime_channel_hooks({.open = open_realtime_channel,
                                          .close = close_realtime_channel,
                                          .wake_flusher = schedule_wire_flush});
    // Records a flush before answering it, because the answer is computed from the size of the
    // recorded entry. With hold_flushes set the script stays unanswered, which leaves the flush
    // writing until the test returns a count itself.
    page.on_evaluate([this](FakeScript& s) {
      if (is_flush(s)) {
        flushes.push_back(flushed_frames(s));
        if (!hold_flushes) s.page_return(flush_answer(flushes.back().size()));
      }
    });
    // The token holds a space, a slash and a plus so that the connect test can see each of them
    // encoded.
    sign_in_as("tavikaccountid1", "tok en/+");
  }
  void TearDown() override {
    // Every channel task still waiting is stale from here on and ends quietly.
    testing::reset_realtime_channel();
    // With no session left, a task that still wakes up has no account to connect for. Dropping the
    // scripts then ends the tasks that wait on the page, and the clock moves past the longest
    // back-off of 45000 ms to end those that sleep. The hooks go last, once nothing is running
    // that may call them.
    app_client_store::testing::start_fresh_account();
    for (const auto& s : page.scripts()) s->page_drop();
    veltra::testing::run_until_idle();
    clock.advance(100000);
    wire::install_realtime_channel_hooks({});
    wire::take_outbound_frames();
  }

  std::vector<std::shared_ptr<FakeScript>> connects() const {
    std::vector<std::shared_ptr<FakeScript>> out;
    for (const auto& s : page.scripts())
      if (is_connect(*s)) out.push_back(s);
    return out;
  }
  // The latest connect script reports `text`.
  void page_says(const std::string& text) {
    // Needs a connect script to exist, since back() on an empty vector is undefined. Earlier
    // connects are never addressed here; a test that wants a stale one keeps its own pointer.
    connects().back()->page_send(text);
    veltra::testing::run_until_idle();
  }
  void open_and_report_open() {
    open_realtime_channel();
    page_says("open");
  }
  std::vector<std::string> last_flush() const {
    // Call it only after at least one flush was recorded.
    std::vector<std::string> out;
    for (const auto& f : flushes.back()) out.push_back(describe(f));
    return out;
  }

  veltra::testing::FakeDocument page;
  // Built from page, so it has to be declared after it; members are constructed in order of
  // declaration and destroyed in reverse.
  veltra::DocumentInstallation installed{page};
  veltra::testing::VirtualClock clock;
  double draw = 0.0;
  bool hold_flushes = false;
  // What the page returns for a flush of n frames: how many it wrote. The default is all of them.
  std::function<nlohmann::json(std::size_t)> flush_answer = [](std::size_t n) { return n; };
  std::vector<std::vector<std::string>> flushes;
};

TEST_F(RealtimeChannel, TwoOpensEvaluateOneConnectScriptCarryingTheEncodedValues) {
  open_realtime_channel();
  open_realtime_channel();
  ASSERT_EQ(page.scripts().size(), 1u);
  EXPECT_TRUE(realtime_channel_connecting());
  const std::string& src = page.last()->source();
  // Space, slash and plus become %20, %2F and %2B. A bare plus in a query string is commonly read
  // back as a space, which would change the token.
  EXPECT_NE(src.find("twToken = \"tok%20en%2F%2B\""), std::string::npos) << src;
  EXPECT_NE(src.find("twDevice = \"" + std::string(32, '0') + "\""), std::string::npos);
  // Generations start at 1 after the reset, and the second open used none up.
  EXPECT_NE(src.find("twCap = 4194304, twGen = 1;"), std::string::npos);
  EXPECT_NE(src.find("/webtransport?access_token="), std::string::npos) << "the whole page file follows";
}

TEST_F(RealtimeChannel, NoSessionOrAnEmptyTokenEvaluatesNothing) {
  // The first pass has no session at all, the second has one whose access token is empty. Both
  // must leave the channel neither open nor connecting, or a later open would be ignored.
  for (bool with_session : {false, true}) {
    app_client_store::testing::start_fresh_account();
    if (with_session) sign_in_as("tavikaccountid1");
    open_realtime_channel();
    veltra::testing::run_until_idle();
    EXPECT_TRUE(page.scripts().empty()) << with_session;
    EXPECT_FALSE(realtime_channel_connecting());
    EXPECT_FALSE(realtime_channel_open());
  }
}

TEST_F(RealtimeChannel, AFrameQueuedWhileConnectingReachesThePageBeforeTheBatch) {
  open_realtime_channel();
  wire::send_wire_frame("early");
  veltra::testing::run_until_idle();
  EXPECT_TRUE(flushes.empty()) << "nothing leaves before the page is open";
  page_says("open");
  EXPECT_TRUE(realtime_channel_open());
  EXPECT_FALSE(realtime_channel_connecting());
  ASSERT_EQ(flushes.size(), 1u);
  // One flush carries both: the frame that waited goes first, then the subscribe batch made on
  // open. The batch is sent even when it names no chat.
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"raw:early", "batch:"}));
}

TEST_F(RealtimeChannel, SendsWhileClosedKeepTheLast500) {
  // Sends "0" to "500", one more than the queue holds, so the oldest, "0", is dropped and "1"
  // becomes the front.
  for (int i = 0; i < 501; ++i) wire::send_wire_frame(std::to_string(i));
  veltra::testing::run_until_idle();
  const auto frames = wire::take_outbound_frames();
  ASSERT_EQ(frames.size(), 500u);
  EXPECT_EQ(frames.front().substr(4), "1");
  EXPECT_EQ(frames.back().substr(4), "500");
  EXPECT_TRUE(page.scripts().empty()) << "sending alone opens nothing";
}

TEST(ReconnectBackoff, DoublesToTheCapWithinHalfToOneAndAHalfOfTheBase) {
  // Just below 1 the product rounds to the top of the window.
  const double below_one = std::nextafter(1.0, 0.0);
  struct Step {
    std::uint32_t base;
    std::uint64_t low, high;  // sleeps for draws 0 and just below 1
    std::uint32_t next;
  };
  // A draw d gives base * (0.5 + d), and the next base is twice this one, at most 30000. So 16000
  // waits 8000 to 24000 and is followed by 30000, not 32000. The last row guards the arithmetic:
  // doubling 0x80000000 in 32 bits would wrap to 0, and its upper delay does not fit a signed
  // 32-bit integer.
  const Step steps[] = {{1000, 500, 1500, 2000},
                        {2000, 1000, 3000, 4000},
                        {4000, 2000, 6000, 8000},
                        {8000, 4000, 12000, 16000},
                        {16000, 8000, 24000, 30000},
                        {30000, 15000, 45000, 30000},
                        {0x80000000u, 1073741824, 3221225472, 30000}};
  for (const Step& s : steps) {
    EXPECT_EQ(next_reconnect_delay(s.base, 0.0), (ReconnectDelay{s.low, s.next})) << s.base;
    EXPECT_EQ(next_reconnect_delay(s.base, below_one), (ReconnectDelay{s.high, s.next})) << s.base;
  }
}

TEST_F(RealtimeChannel, ClosesBackOffOnTheClockAndAnOpenStartsAgain) {
  const double below_one = std::nextafter(1.0, 0.0);
  open_realtime_channel();
  // Windows of the first six reconnects: the draw alternates between 0 and just below 1.
  const std::int64_t waits[] = {500, 3000, 2000, 12000, 8000, 45000};
  for (std::size_t i = 0; i < std::size(waits); ++i) {
    // Set before the close is reported, because the delay is drawn when the close is handled. The
    // bases run 1000, 2000, 4000, 8000, 16000, 30000; the lowest draw halves a base and the
    // highest adds half, giving 500, 3000, 2000, 12000, 8000, 45000.
    draw = i % 2 == 0 ? 0.0 : below_one;
    page_says("closed");
    EXPECT_FALSE(realtime_channel_connecting());
    const std::size_t before = connects().size();
    // Stopping one millisecond short and then taking the last one pins the delay exactly.
    clock.advance(waits[i] - 1);
    EXPECT_EQ(connects().size(), before) << "reconnect " << i << " came early";
    clock.advance(1);
    EXPECT_EQ(connects().size(), before + 1) << "reconnect " << i << " did not come";
  }
  page_says("open");
  draw = 0.0;
  page_says("closed");
  const std::size_t before = connects().size();
  // Without the reset the base would still be 30000, and a draw of 0 would wait 15000 ms.
  clock.advance(500);
  EXPECT_EQ(connects().size(), before + 1) << "an open resets the back-off";
}

TEST_F(RealtimeChannel, TheNetworkComingBackDuringABackOffReconnectsAtOnceAndStartsTheSeriesAgain) {
  veltra::testing::FakeNetworkMonitor network;
  ASSERT_TRUE(veltra::watch_network(on_network_changed));
  open_realtime_channel();
  // Refused connects until the back-off waits 30 s: a base of 30 s, the
  // draw in the middle.
  draw = 0.5;
  // A draw of 0.5 makes the factor exactly 1, so each wait equals its base. After five closes the
  // base is at its cap, and the sixth close below waits 30000 ms.
  for (const std::int64_t wait : {1000, 2000, 4000, 8000, 16000}) {
    page_says("closed");
    clock.advance(wait);
  }
  page_says("closed");
  const std::size_t before = connects().size();
  clock.advance(10000);
  network.change(false);  // the link went: the session reports its own end
  veltra::testing::run_until_idle();
  EXPECT_EQ(connects().size(), before);

  network.change(true);
  veltra::testing::run_until_idle();
  ASSERT_EQ(connects().size(), before + 1) << "the reconnect waited out its 30 s";
  EXPECT_TRUE(realtime_channel_connecting());
  network.change(true);  // a burst of changes while connecting
  veltra::testing::run_until_idle();
  EXPECT_EQ(connects().size(), before + 1);
  // Together with the 10000 ms before the network came back this reaches the moment the old 30 s
  // sleep ends. That sleep has been superseded and must not start a second connect.
  clock.advance(20000);
  EXPECT_EQ(connects().size(), before + 1) << "the back-off's own reconnect was left waiting";

  // This connect fails too: the series starts again from its first delay.
  page_says("closed");
  // With a factor of 1 the first delay is 1000 ms; a series that had not been reset would wait
  // 30000 ms here.
  clock.advance(999);
  EXPECT_EQ(connects().size(), before + 1);
  clock.advance(1);
  EXPECT_EQ(connects().size(), before + 2);

  // An open session is left alone.
  page_says("open");
  network.change(true);
  veltra::testing::run_until_idle();
  EXPECT_EQ(connects().size(), before + 2);
  EXPECT_TRUE(realtime_channel_open());
}

TEST_F(RealtimeChannel, TheOutboxGoesWhenTheLinkIsBackNotAtTheFirstOpen) {
  // The send of this entry is refused before any request; its log line says
  // that a drain took it.
  store::OutboxEntry entry;
  // The channel id doubles as the marker that the log is searched for.
  entry.set_nonce(std::string(32, 'a'));
  entry.set_channel_id("not-a-chat");
  entry.set_body("waiting");
  api::outbox_add(entry);
  veltra::testing::LogCapture log(veltra::log::logger("api"));
  open_and_report_open();
  EXPECT_FALSE(log.contains("not-a-chat")) << "the drain loop's own first round starts the outbox";
  page_says("closed");
  // The draw is 0 in this test, so the waits are 500 ms after an open and 1000 ms after a second
  // failure in a row; one step of the cap covers either.
  clock.advance(kMaxReconnectDelayMs);
  page_says("open");
  ASSERT_TRUE(veltra::testing::run_until([&] { return log.contains("not-a-chat"); }));
  // A connect that failed before any open counts as the link coming back too.
  page_says("closed");
  clock.advance(kMaxReconnectDelayMs);
  page_says("closed");
  clock.advance(kMaxReconnectDelayMs);
  page_says("open");
  // A second log line needs a second drain, and the entry must still have been in the outbox after
  // its first refusal.
  ASSERT_TRUE(veltra::testing::run_until([&] { return log.count_containing("not-a-chat") == 2; }));
}

TEST_F(RealtimeChannel, ASenderDuringTheBackOffWaitsForTheReconnect) {
  open_realtime_channel();
  draw = 0.0;
  page_says("closed");
  const std::size_t before = connects().size();
  open_realtime_channel();  // a frame to send
  // This sender opens the channel through the hook as well, so both ways of asking for a connect
  // meet the back-off.
  wire::send_typing_frame("c1", true);
  veltra::testing::run_until_idle();
  EXPECT_EQ(connects().size(), before) << "the back-off holds";
  clock.advance(500);
  EXPECT_EQ(connects().size(), before + 1);
  // Refused again: one reconnect is scheduled, not one per close seen.
  page_says("closed");
  open_realtime_channel();
  // The second close in a row uses base 2000, which a draw of 0 turns into 1000 ms.
  clock.advance(999);
  EXPECT_EQ(connects().size(), before + 1);
  clock.advance(1);
  EXPECT_EQ(connects().size(), before + 2);
  clock.advance(60000);
  EXPECT_EQ(connects().size(), before + 2) << "no second reconnect was left waiting";
}

TEST_F(RealtimeChannel, UnsupportedEndsTheTaskWithoutReconnectForTheRestOfTheRun) {
  veltra::testing::LogCapture log(realtime_log());
  open_realtime_channel();
  page_says("wt-unsupported");
  EXPECT_TRUE(log.contains("error [twt] WebTransport not supported on this device"));
  EXPECT_FALSE(realtime_channel_connecting());
  // An ended script normally reads as "closed" and brings a reconnect; after "wt-unsupported" it
  // must not.
  connects().back()->page_drop();  // the script returns: its channel ends
  veltra::testing::run_until_idle();
  clock.advance(60000);
  open_realtime_channel();
  wire::send_typing_frame("c1", true);
  veltra::testing::run_until_idle();
  // Counts all scripts, not only connects, so a flush for the typing frame would fail this too.
  EXPECT_EQ(page.scripts().size(), 1u) << "no reconnect and no later script";
}

TEST_F(RealtimeChannel, AnOldConnectsClosedAfterAReopenChangesNothing) {
  open_and_report_open();
  const auto old_script = connects().back();
  close_realtime_channel();
  EXPECT_FALSE(realtime_channel_open());
  EXPECT_NE(page.last()->source().find("window.__twt.close()"), std::string::npos);
  // The close marks the channel closed at once, without waiting for the page's answer, so this
  // open starts a new connect under generation 2.
  open_realtime_channel();
  ASSERT_EQ(connects().size(), 2u);
  EXPECT_NE(connects().back()->source().find("twGen = 2;"), std::string::npos);

  // Reports from generation 1 arrive while generation 2 is connecting. Accepting "open" would
  // release the queue before the new session is ready, and accepting "closed" would start a
  // back-off beside a live connect.
  old_script->page_send("open");
  old_script->page_send("closed");
  veltra::testing::run_until_idle();
  EXPECT_TRUE(realtime_channel_connecting());
  EXPECT_FALSE(realtime_channel_open());
  clock.advance(60000);
  EXPECT_EQ(connects().size(), 2u) << "no reconnect from the stale close";

  page_says("open");
  EXPECT_TRUE(realtime_channel_open());
}

TEST_F(RealtimeChannel, CloseThenTheOwnClosedReconnectsAndFindsNoSessionAfterSignOut) {
  open_and_report_open();
  close_realtime_channel();
  app_client_store::testing::start_fresh_account();
  // No newer connect has replaced this one, so its "closed" still counts and schedules a
  // reconnect. When that comes due it finds no session and evaluates nothing.
  page_says("closed");
  // 1500 ms is the top of the first delay's window, so it covers whatever is drawn.
  clock.advance(1500);
  EXPECT_EQ(connects().size(), 1u);
  EXPECT_FALSE(realtime_channel_connecting());
}

TEST_F(RealtimeChannel, AnEndedChannelOrAValueThatIsNotATextReadsAsClosed) {
  open_realtime_channel();
  connects().back()->page_drop();
  veltra::testing::run_until_idle();
  EXPECT_FALSE(realtime_channel_connecting());
  clock.advance(500);
  ASSERT_EQ(connects().size(), 2u);
  // A number in place of a text. It is the second close in a row, hence 1000 ms below where the
  // dropped script took 500.
  connects().back()->page_send(7);
  veltra::testing::run_until_idle();
  EXPECT_FALSE(realtime_channel_connecting());
  clock.advance(1000);
  EXPECT_EQ(connects().size(), 3u);
}

TEST_F(RealtimeChannel, FramesAFailedFlushLeftGoOutInOrderAfterTheNextOpen) {
  open_and_report_open();
  flushes.clear();
  // The page wrote one of three (the write after it failed), then none.
  int round = 0;
  flush_answer = [&](std::size_t) -> nlohmann::json { return round++ == 0 ? 1 : 0; };
  wire::send_wire_frame("a");
  veltra::testing::run_until_idle();
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"raw:a"}));
  hold_flushes = true;
  wire::send_wire_frame("b");
  wire::send_wire_frame("c");
  wire::send_wire_frame("d");
  veltra::testing::run_until_idle();
  ASSERT_EQ(flushes.size(), 2u);
  // Reports one of three written: "b" is gone, while "c" and "d" stay queued in that order. A
  // short count also stops the flusher although the channel still counts as open, so it does not
  // keep retrying against a failing writer.
  page.last()->page_return(1);
  veltra::testing::run_until_idle();
  EXPECT_EQ(flushes.size(), 2u) << "the rest waits for the next open";
  hold_flushes = false;

  page_says("closed");
  clock.advance(1500);
  // Set before "open" is reported, because the flush is answered while that report is being
  // handled.
  flush_answer = [](std::size_t n) { return n; };
  page_says("open");
  ASSERT_EQ(flushes.size(), 3u);
  // The leftovers keep their place ahead of the new session's batch.
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"raw:c", "raw:d", "batch:"}));
}

TEST_F(RealtimeChannel, AFlushThatIsNotACountKeepsEveryFrame) {
  open_and_report_open();
  flushes.clear();
  // A text, a negative number and null all count as nothing written, so the frame stays queued.
  // Even "3" is not read as a number; otherwise a frame might be dropped that never left.
  for (const nlohmann::json& answer : {nlohmann::json("3"), nlohmann::json(-1), nlohmann::json()}) {
    flush_answer = [&](std::size_t) { return answer; };
    wire::send_wire_frame("x");
    veltra::testing::run_until_idle();
    // Taking the frames also empties the queue, so each answer is tested with a single frame.
    const auto kept = wire::take_outbound_frames();
    ASSERT_EQ(kept.size(), 1u) << answer.dump();
    EXPECT_EQ(kept[0].substr(4), "x");
  }
}

TEST_F(RealtimeChannel, OneFlushWritesAtATimeSoOrderHolds) {
  open_and_report_open();
  flushes.clear();
  hold_flushes = true;
  wire::send_wire_frame("1");
  veltra::testing::run_until_idle();
  wire::send_wire_frame("2");
  veltra::testing::run_until_idle();
  ASSERT_EQ(flushes.size(), 1u) << "the second waits for the first";
  // The end of the first flush is what starts the second; no further send is needed to wake it.
  page.last()->page_return(1);
  veltra::testing::run_until_idle();
  ASSERT_EQ(flushes.size(), 2u);
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"raw:2"}));
}

TEST_F(RealtimeChannel, EarlierSessionsSubscriptionsFollowTheNewBatch) {
  open_realtime_channel();
  wire::send_subscribe_frame("g1");  // queued while connecting: sent once
  page_says("open");
  // The subscription goes out as the queued frame and is not repeated after the batch, since it
  // belongs to this session and not to an earlier one.
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"sub:g1", "batch:"}));
  wire::send_subscribe_frame("g2");
  wire::send_subscribe_frame("g3");
  wire::forget_channel_subscription("g3");
  veltra::testing::run_until_idle();
  EXPECT_TRUE(wire::is_channel_subscribed("g2"));
  EXPECT_FALSE(wire::is_channel_subscribed("g3"));

  page_says("closed");
  clock.advance(1500);
  page_says("open");
  // A new session knows none of the old subscriptions, so they are sent again after the batch, in
  // their original order. The forgotten "g3" is left out.
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"batch:", "sub:g1", "sub:g2"}));

  app_client_store::testing::start_fresh_account();  // sign-out forgets them
  EXPECT_FALSE(wire::is_channel_subscribed("g1"));
}

TEST_F(RealtimeChannel, NoFrameOfTheAccountThatSignedOutLeavesUnderTheNextOnesToken) {
  wire::send_typing_frame("a-chat", true);  // opens: connecting
  wire::send_subscribe_frame("a-group");
  ASSERT_TRUE(realtime_channel_connecting());

  // The sign-out has to discard both queued frames and the remembered subscription to "a-group".
  // The "closed" that follows schedules a reconnect, and the next account signs in before it is
  // due, so that connect carries the new token.
  session::sign_out();
  page_says("closed");
  models::AccountSession b;
  b.set_tavikaccountid("tavikaccountid9");
  b.set_access_token("token-of-b");
  session::store_session(b, "Signed in.");
  clock.advance(1500);
  ASSERT_EQ(connects().size(), 2u);
  EXPECT_NE(connects().back()->source().find("token-of-b"), std::string::npos);
  page_says("open");
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"batch:"}));
}

TEST_F(RealtimeChannel, FramesAFlushCouldNotWriteBeforeACloseAreNotQueuedAgain) {
  open_and_report_open();
  flushes.clear();
  hold_flushes = true;
  wire::send_wire_frame("of a");
  veltra::testing::run_until_idle();
  ASSERT_EQ(flushes.size(), 1u);
  const auto flush = page.last();
  wire::close_realtime_channel();
  // After a failed write on an open channel the frame would be kept for the next open. Here a
  // close came in between, and keeping it could send it under the next account's session.
  flush->page_return(0);  // the page's writer went with the session
  veltra::testing::run_until_idle();
  EXPECT_TRUE(wire::take_outbound_frames().empty());
}

TEST_F(RealtimeChannel, AFrameQueuedJustBeforeTheCloseIsWrittenFirst) {
  open_and_report_open();
  flushes.clear();
  // A sign-out queues the call's hang-up and closes before any flush ran.
  wire::send_wire_frame("bye");
  // Called with no idle run after the send, so the flush that the send asked for has not started.
  // The close has to write the queue itself, before it evaluates the script that ends the session.
  wire::close_realtime_channel();
  ASSERT_EQ(flushes.size(), 1u);
  EXPECT_EQ(last_flush(), (std::vector<std::string>{"raw:bye"}));
  ASSERT_GE(page.scripts().size(), 2u);
  EXPECT_TRUE(is_flush(*page.scripts()[page.scripts().size() - 2]));
  EXPECT_NE(page.last()->source().find("window.__twt.close()"), std::string::npos) << "then the close";
  // Lets the flush still pending from the send run; it must find the queue empty and evaluate
  // nothing.
  veltra::testing::run_until_idle();
  EXPECT_EQ(flushes.size(), 1u) << "written once";
  EXPECT_TRUE(wire::take_outbound_frames().empty());
}

TEST(SubscribeBatch, KeepsTheResolvedDmChatsInListOrder) {
  const std::string other = "app-dm:tavikaccountid3-tavikaccountid4";
  // Four filler bytes stand where the prefix would be, because describe skips four. Only the two
  // "app-dm:" ids survive; the similar "app-id-dm:" one, the group and the empty id are dropped.
  const std::string framed =
      std::string(4, '\0') + subscribe_batch_frame({other, "app-id-dm:x-y", "group-1", "", kDmId});
  EXPECT_EQ(describe(framed), "batch:" + other + "," + kDmId);
}

TEST(WtText, FrameDigitsDecodeByPairs) {
  struct Case {
    const char* text;
    std::string bytes;
  };
  // Digits are read two at a time after "f:". A pair with a bad digit is skipped whole and reading
  // goes on with the next pair, so "0g0a" gives one byte, 0a. A single digit left at the end is
  // ignored, as in "0a1". A text with no digits is still a frame, just an empty one.
  const Case cases[] = {{"f:0a1", "\x0a"},
                        {"f:zz0a", "\x0a"},
                        {"f:", ""},
                        {"f:0A", "\x0a"},
                        {"f:FFfe", "\xff\xfe"},
                        {"f:0g0a", "\x0a"},
                        {"f:00", std::string(1, '\0')}};
  for (const Case& c : cases) {
    const WtText t = read_wt_text(c.text);
    EXPECT_EQ(t.kind, WtText::Kind::Frame) << c.text;
    EXPECT_EQ(t.frame, c.bytes) << c.text;
  }
  EXPECT_EQ(read_wt_text("open").kind, WtText::Kind::Open);
  EXPECT_EQ(read_wt_text("closed").kind, WtText::Kind::Closed);
  EXPECT_EQ(read_wt_text("wt-unsupported").kind, WtText::Kind::Unsupported);
  // The words and the "f:" prefix are matched with their exact case; only the hex digits may be in
  // either.
  EXPECT_EQ(read_wt_text("Open").kind, WtText::Kind::Other);
  EXPECT_EQ(read_wt_text("F:0a").kind, WtText::Kind::Other);
  // The length is given explicitly, because a string built from the literal alone would end at its
  // leading zero byte.
  EXPECT_EQ(encode_frame_hex(std::string("\x00\xab\x7f", 3)), "00ab7f");
}

TEST_F(RealtimeChannel, InboundFramesAreDecodedAndBadOnesLoggedAndDropped) {
  veltra::testing::LogCapture log(realtime_log());
  open_and_report_open();
  // The bad pair is skipped, which leaves zero bytes. That is a valid protobuf message with
  // nothing set, so it passes the decode and is dropped for having no arm.
  page_says("f:zz");    // no arm
  // 0a announces a length-delimited field and ff begins a length that needs more bytes, so the
  // decode itself fails.
  page_says("f:0aff");  // not a frame
  page_says("f:" + encode_frame_hex(wire::encode_wire_frame([] {
              wire::WireFrame f;
              f.mutable_typing()->set_channel_id("c");
              return f;
            }())));
  // Exactly one each: the valid typing frame must not add to either count.
  EXPECT_EQ(log.count_containing("wt: inbound WireFrame had no oneof set — dropping"), 1u);
  EXPECT_EQ(log.count_containing("wt: inbound frame failed protobuf decode — dropping"), 1u);
  EXPECT_TRUE(realtime_channel_open()) << "bad frames do not end the session";
}

}  // namespace
}  // namespace tavik::call_runtime
