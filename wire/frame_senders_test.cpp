/*
 * Checks, byte for byte, what the frame senders put on the outbound queue, and how often they ask
 * the channel to open or its flusher to wake. The fixture installs hooks that only count, so
 * nothing drains the queue while a test runs; a test reads it by taking the frames, which also
 * empties it. Queue and hooks are shared by the whole process, so the fixture clears them around
 * each test.
 */
#include "wire/frame_senders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wire/outbound_frames.h"
#include "wire/testing/hex.h"
#include "wire/wire_frame_codec.h"

namespace tavik::wire {
namespace {

using testing::to_hex;

// Stands in for the realtime channel: counts opens and wake-ups.
class FrameSenders : public ::testing::Test {
 protected:
  void SetUp() override {
    take_outbound_frames();
    install_realtime_channel_hooks(
        {.open = [this] { ++opens; }, .close = {}, .wake_flusher = [this] { ++wakes; }});
  }
  void TearDown() override {
    // The installed hooks capture this fixture, so they have to go before it is destroyed; a later
    // wake-up would otherwise write to a dead counter.
    install_realtime_channel_hooks({});
    take_outbound_frames();
  }

  std::vector<std::string> sent_hex() {
    std::vector<std::string> out;
    for (const std::string& frame : take_outbound_frames()) out.push_back(to_hex(frame));
    return out;
  }

  int opens = 0;
  int wakes = 0;
};

TEST_F(FrameSenders, TypingWithoutAChannelSendsAndOpensNothing) {
  send_typing_frame("", true);
  EXPECT_TRUE(sent_hex().empty());
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(wakes, 0);
}

TEST_F(FrameSenders, TypingOpensTheChannelAndWritesIsTypingOnlyWhenTrue) {
  send_typing_frame("c", false);
  send_typing_frame("c", true);
  // The prefix counts the bytes after itself: two for the key CA 02, one for the length, then the
  // body. That gives 2 + 1 + 3 = 6 without the flag and 8 with 10 01 added.
  EXPECT_EQ(sent_hex(), (std::vector<std::string>{"06 00 00 00 CA 02 03 0A 01 63",
                                                  "08 00 00 00 CA 02 05 0A 01 63 10 01"}));
  EXPECT_EQ(opens, 2);
  EXPECT_EQ(wakes, 2);
}

TEST_F(FrameSenders, SubscribeIsQueuedEvenForAnEmptyIdWithoutOpening) {
  send_subscribe_frame("");
  send_subscribe_frame("ch");
  // An empty id still gives a frame: key 1A with a body of length 0.
  EXPECT_EQ(sent_hex(), (std::vector<std::string>{"02 00 00 00 1A 00", "06 00 00 00 1A 04 0A 02 63 68"}));
  EXPECT_EQ(opens, 0);
  EXPECT_EQ(wakes, 2);
}

TEST_F(FrameSenders, GroupSubscriptionsGoAtMost100IdsAFrame) {
  std::vector<std::string> ids;
  for (int i = 0; i < 250; ++i) ids.push_back("g" + std::to_string(i));
  send_subscribe_groups({}, true);
  EXPECT_TRUE(take_outbound_frames().empty());
  EXPECT_EQ(opens, 0);

  send_subscribe_groups(ids, true);
  send_unsubscribe_groups({"g1"});
  const auto frames = take_outbound_frames();
  // Three frames carry the 250 ids and the fourth is the unsubscribe.
  ASSERT_EQ(frames.size(), 4u);
  std::vector<int> counts;
  for (int i = 0; i < 3; ++i) {
    auto frame = decode_wire_frame(std::string_view(frames[i]).substr(4));
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->subscribe_groups().request_sync());
    counts.push_back(frame->subscribe_groups().group_ids_size());
  }
  EXPECT_EQ(counts, (std::vector<int>{100, 100, 50}));
  auto last = decode_wire_frame(std::string_view(frames[3]).substr(4));
  ASSERT_TRUE(last);
  EXPECT_EQ(last->unsubscribe_groups().group_ids(0), "g1");
  EXPECT_EQ(opens, 1);  // unsubscribing does not open the channel
}

TEST_F(FrameSenders, TheQueueKeepsTheNewest500Frames) {
  for (int i = 0; i < 503; ++i) send_wire_frame(std::string(static_cast<std::size_t>(i % 200) + 1, 'x'));
  const auto frames = take_outbound_frames();
  ASSERT_EQ(frames.size(), kOutboundQueueCap);
  EXPECT_EQ(frames.front().size(), 4u + 4u);  // the fourth frame sent: 4 bytes
  EXPECT_EQ(frames.back().substr(0, 4), std::string("\x67\x00\x00\x00", 4));  // 503rd: 103 bytes
  // The flusher is woken once per frame sent, also when that frame pushed an older one out.
  EXPECT_EQ(wakes, 503);
}

TEST_F(FrameSenders, TheLengthPrefixIsLittleEndian) {
  // Three different bytes in the length make a wrong byte order visible.
  send_wire_frame(std::string(0x012345, 'x'));
  const auto frames = take_outbound_frames();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(to_hex(frames[0].substr(0, 4)), "45 23 01 00");
  EXPECT_EQ(frames[0].size(), 4u + 0x012345);
}

TEST_F(FrameSenders, WithoutAChannelFramesWaitInTheQueue) {
  install_realtime_channel_hooks({});
  send_typing_frame("c", true);
  EXPECT_EQ(sent_hex().size(), 1u);
}

}  // namespace
}  // namespace tavik::wire
