/*
 * Pins the outbound words down to their exact wire bytes, both as built and as queued, and checks
 * that inbound frames leave no trace while no call is live. The outbound queue and the global
 * signals are shared between tests, so what a test relies on is cleared before its checks.
 */
#include "src/ui/call_runtime/engine/call_signalling.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/ui/calls/call_roster.h"
#include "src/ui/calls/call_state.h"
#include "veltra/vdom/global_signal.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_engine {
namespace {

using nlohmann::json;

// The loop variable must be unsigned: a plain char may be negative from 0x80 up, and its shifted
// value would then index before the digits. A byte 0x8a gives "8a".
std::string hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char c : bytes) {
    out += kDigits[c >> 4];
    out += kDigits[c & 15];
  }
  return out;
}

TEST(CallSignalling, WordsBecomeFramesAndBytes) {
  // The room flag picks the builder and the sender, because a word such as "ice" is known to one
  // scheme and unknown to the other.
  struct Case {
    bool room;
    const char* word;
    json payload;
    const char* bytes;  // empty: no frame
  };
  const std::vector<Case> cases = {
      {false,
       "ice_candidate",
       {{"candidate", "a"}, {"sdpMid", "0"}, {"sdpMLineIndex", 1}},
       "8a02120a100a026331120263682201612a01303001"},
      {false,
       "ice_candidate",
       {{"candidate", "a"}, {"sdpMid", 5}, {"sdpMLineIndex", "x"}},
       "8a020d0a0b0a02633112026368220161"},
      {false, "sdp_offer", {{"sdp", "o"}}, "8a020d120b0a0263311202636822016f"},
      {false, "sdp_answer", json::object(), "8a020a1a080a02633112026368"},
      {false, "call_hangup", json::object(), "8a020a22080a02633112026368"},
      {false, "call_decline", json::object(), "8a020a2a080a02633112026368"},
      {false, "call_fallback_sfu", {{"sfu_room", "r"}}, "8a020d320b0a02633112026368220172"},
      {false, "ice", {{"candidate", "a"}}, ""},
      {true, "ice", {{"candidate", "a"}}, "8202080a060a0172120161"},
      {true, "sdp_offer", json::object(), "82020512030a0172"},
      {true, "leave", json::object(), "8202051a030a0172"},
      {true, "mute_state", json::object(), "82020752050a01721001"},
      {true, "mute_state", {{"muted", "no"}}, "82020752050a01721001"},
      {true, "mute_state", {{"muted", false}}, "82020552030a0172"},
      {true, "kick", json::object(), ""},
  };
  // Drains frames left by earlier tests, which would otherwise be counted in the first case.
  wire::take_outbound_frames();
  for (const Case& c : cases) {
    const auto frame = c.room ? room_wire_frame("r", c.word, c.payload)
                              : call_signal_wire_frame("c1", "ch", c.word, c.payload);
    const std::string name = std::string(c.word) + " " + c.payload.dump();
    // A missing frame becomes an empty string, so the same comparison also covers the unknown
    // words.
    EXPECT_EQ(frame ? hex(wire::encode_wire_frame(*frame)) : std::string(), c.bytes) << name;
    if (c.room) {
      send_room_signal("r", c.word, c.payload);
    } else {
      send_call_signal("c1", "ch", c.word, c.payload);
    }
    // Taking the frames empties the queue, so the count below belongs to this case alone.
    const auto queued = wire::take_outbound_frames();
    if (std::string_view(c.bytes).empty()) {
      EXPECT_TRUE(queued.empty()) << name << ": an unknown word is dropped";
    } else {
      ASSERT_EQ(queued.size(), 1u) << name;
      // Skips the four bytes queued ahead of the frame; the rest must equal the bytes built
      // directly.
      EXPECT_EQ(hex(queued[0].substr(4)), c.bytes) << name << ": queued behind its length";
    }
  }
}

TEST(CallSignalling, FramesWithoutACallChangeNothing) {
  // No call: answers, hang-ups, fallbacks, candidates and room frames are dropped.
  // Whatever an earlier test left queued or set is cleared first.
  veltra::reset_all_global_signals();
  wire::take_outbound_frames();
  wire::CallSignalFrame hangup;
  hangup.mutable_call_hangup()->set_call_id("c1");
  // The frame has no sender either, but the call id is compared first, so it is dropped before the
  // party is looked at.
  handle_call_signal_frame(hangup);
  wire::CallSignalFrame ice;
  ice.mutable_ice_candidate()->set_call_id("c1");
  ice.mutable_ice_candidate()->set_candidate("x");
  handle_call_signal_frame(ice);
  // Kinds 0 and 1 fall into the handler's default branch. Kind 2 reaches the mute handling and
  // stops at its room check, as no room is current.
  for (int kind = 0; kind < 3; ++kind) {
    wire::CallFrame frame;
    if (kind == 0) frame.mutable_call_kicked()->set_sfu_room("r");
    if (kind == 1) frame.mutable_call_force_muted()->set_sfu_room("r");
    if (kind == 2) frame.mutable_call_mute_state_changed()->set_sfu_room("r");
    handle_room_frame(frame);
  }
  EXPECT_EQ(calls::CALL_STATE.peek(), calls::CallState(calls::call_states::Idle{}));
  // An empty store also shows that the dropped mute change did not create a list for some channel
  // on its way.
  EXPECT_TRUE(calls::CALL_ROSTER_MUTED.peek().empty());
  // Dropped frames must not be answered, so nothing may have been queued in reply.
  EXPECT_TRUE(wire::take_outbound_frames().empty());
  veltra::reset_all_global_signals();
}

}  // namespace
}  // namespace tavik::call_engine
