/*
 * Checks the queue's behaviour when undelivered frames come back and when the channel closes. The
 * queue outlives a test, so each test empties it before sending.
 */
#include "wire/outbound_frames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "wire/channel_subscriptions.h"
#include "wire/frame_senders.h"

namespace tavik::wire {
namespace {

// Cuts off the four length bytes, which take_outbound_frames leaves in front.
std::vector<std::string> bodies(const std::vector<std::string>& framed) {
  std::vector<std::string> out;
  for (const std::string& f : framed) out.push_back(f.substr(4));
  return out;
}

TEST(OutboundFrames, ReturnedFramesGoBackInFrontAndTheCapDropsTheOldest) {
  take_outbound_frames();
  send_wire_frame("a");
  send_wire_frame("b");
  std::vector<std::string> taken = take_outbound_frames();
  send_wire_frame("c");
  // Passes a copy, so that the same two frames can be returned again below.
  return_outbound_frames(taken);
  EXPECT_EQ(bodies(take_outbound_frames()), (std::vector<std::string>{"a", "b", "c"}));

  for (int i = 0; i < 499; ++i) send_wire_frame("new");
  // 2 returned and 499 new frames make 501, one over the cap, so only "a" falls off the front.
  return_outbound_frames(taken);
  const std::vector<std::string> kept = bodies(take_outbound_frames());
  ASSERT_EQ(kept.size(), kOutboundQueueCap);
  EXPECT_EQ(kept.front(), "b") << "the oldest returned frame is the one dropped";
  EXPECT_EQ(kept.back(), "new");
}

TEST(OutboundFrames, ClosingTheChannelDropsTheQueueAndTheSubscriptions) {
  take_outbound_frames();
  int closes = 0;
  RealtimeChannelHooks hooks;
  hooks.close = [&closes] { ++closes; };
  install_realtime_channel_hooks(std::move(hooks));
  send_wire_frame("typing of the leaving account");
  send_subscribe_frame("dm-of-a");
  ASSERT_TRUE(is_channel_subscribed("dm-of-a"));

  close_realtime_channel();

  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(take_outbound_frames().empty());
  EXPECT_TRUE(subscribed_channel_ids().empty());
  // The close hook refers to the local counter and must be gone before the test returns.
  install_realtime_channel_hooks({});
}

}  // namespace
}  // namespace tavik::wire
