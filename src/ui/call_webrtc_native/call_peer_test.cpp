// Two call peers on loopback driven through their typed steps alone: the
// candidates go straight from one to the other, with no script protocol
// between them.

#include "src/ui/call_webrtc_native/call_peer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "veltra/testing/run.h"

namespace tavik::call_webrtc_native {
namespace {

// One side: its capture, its peer and every event the peer told.
struct TypedSide {
  explicit TypedSide(const EngineOptions& options)
      : capture(std::make_shared<NativeCallMedia::Capture>(options)) {}
  ~TypedSide() {
    if (peer) peer->close();
    capture->stop();
  }

  template <typename E>
  std::vector<E> told() const {
    std::vector<E> out;
    for (const auto& event : events)
      if (const auto* e = std::get_if<E>(&event)) out.push_back(*e);
    return out;
  }
  bool connected() const {
    return std::ranges::any_of(told<peer_event::ConnectionState>(),
                               [](const auto& s) { return s.state == "connected"; });
  }

  std::shared_ptr<NativeCallMedia::Capture> capture;
  std::shared_ptr<CallPeer> peer;
  std::vector<CallPeerEvent> events;
  TypedSide* other = nullptr;
};

void open_side(TypedSide& side, const EngineOptions& options) {
  side.peer = CallPeer::open({"p2p", "[]", 1}, options, side.capture, nullptr, [&side](CallPeerEvent event) {
    if (const auto* candidate = std::get_if<peer_event::LocalCandidate>(&event); candidate && side.other)
      side.other->peer->add_ice_candidate({candidate->candidate, candidate->mid, candidate->mline});
    side.events.push_back(std::move(event));
  });
}

TEST(CallPeer, TwoPeersConnectThroughTheTypedStepsAndCountWhatArrives) {
  if (!call_media_available()) GTEST_SKIP() << "GStreamer's webrtc elements are not installed";
  const EngineOptions options{CaptureMode::Test, {"127.0.0.1"}, false, {}};
  TypedSide caller(options);
  TypedSide callee(options);
  caller.other = &callee;
  callee.other = &caller;
  open_side(caller, options);
  open_side(callee, options);

  const auto sent = caller.peer->get_user_media(true, true);
  ASSERT_TRUE(sent.has_value());
  EXPECT_TRUE(sent->audio && sent->video);
  ASSERT_TRUE(callee.peer->get_user_media(true, true).has_value());
  const auto offer = caller.peer->offer();
  ASSERT_TRUE(offer.has_value()) << offer.error();
  ASSERT_TRUE(callee.peer->set_remote_description(SdpType::Offer, *offer).has_value());
  const auto answer = callee.peer->answer();
  ASSERT_TRUE(answer.has_value()) << answer.error();
  ASSERT_TRUE(caller.peer->set_remote_description(SdpType::Answer, *answer).has_value());
  ASSERT_TRUE(veltra::testing::run_until([&] { return caller.connected() && callee.connected(); },
                                         std::chrono::seconds(20)));

  // The statistics and the decoders see both kinds arrive, and the peer
  // tells of one audio and one video stream (on the main loop, after the
  // streaming threads found them).
  ASSERT_TRUE(veltra::testing::run_until(
      [&] {
        const RtpStats rtp = callee.peer->stats();
        const PeerCounters decoded = callee.peer->counters();
        return rtp.audio.bytes_received > 0 && rtp.video.bytes_received > 0 && decoded.audio_buffers > 0 &&
               decoded.video_frames > 0 && callee.told<peer_event::Track>().size() >= 2;
      },
      std::chrono::seconds(20)));
  // The sender's own statistics come a poll later than the receiver's frames.
  EXPECT_TRUE(veltra::testing::run_until([&] { return caller.peer->stats().video.bytes_sent > 0; },
                                         std::chrono::seconds(20)));
  const auto tracks = callee.told<peer_event::Track>();
  ASSERT_EQ(tracks.size(), 2u);
  EXPECT_NE(tracks[0].kind, tracks[1].kind);
  EXPECT_EQ(tracks[0].stream_id, tracks[1].stream_id) << "both tracks of the caller's one stream";

  // A held camera is the other side's picture gone while its sound goes on.
  ASSERT_TRUE(veltra::testing::run_until([&] { return !callee.told<peer_event::RemoteVideo>().empty(); },
                                         std::chrono::seconds(20)));
  caller.peer->set_track_enabled(TrackKind::Video, false);
  ASSERT_TRUE(veltra::testing::run_until(
      [&] {
        const auto video = callee.told<peer_event::RemoteVideo>();
        return !video.back().on;
      },
      std::chrono::seconds(20)));

  // A closed peer's pipeline is gone and its steps fail.
  callee.peer->close();
  EXPECT_EQ(callee.peer->pipeline(), nullptr);
  const auto closed_offer = callee.peer->offer();
  ASSERT_FALSE(closed_offer.has_value());
  EXPECT_EQ(closed_offer.error(), "peer connection unavailable");
  const auto closed_remote = callee.peer->set_remote_description(SdpType::Offer, *offer);
  ASSERT_FALSE(closed_remote.has_value());
  EXPECT_EQ(closed_remote.error(), "peer connection unavailable");
}

}  // namespace
}  // namespace tavik::call_webrtc_native
