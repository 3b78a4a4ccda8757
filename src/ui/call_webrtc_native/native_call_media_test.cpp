// Two real peers of the call media engine on loopback, with test sources:
// they connect through the commands, exchange decoded sound and video, and
// the capture outlives a detached peer.

#include "src/ui/call_webrtc_native/native_call_media.h"

#include "src/ui/call_webrtc_native/call_frames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltra/spawn.h"
#include "veltra/testing/run.h"

// GStreamer's text overlay keeps fontconfig's and GLib's caches for the
// process; they are not this program's allocations.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\n";
}

namespace tavik::call_webrtc_native {
namespace {

using nlohmann::json;

EngineOptions loopback_test_sources() { return {CaptureMode::Test, {"127.0.0.1"}, false}; }

// One peer and every event it sent, read by a task of its own.
struct Peer {
  std::shared_ptr<veltra::ScriptEvaluator> script;
  std::vector<json> events;
  Peer* remote = nullptr;  // where its candidates go

  void send(json command) { ASSERT_TRUE(script->send(command).has_value()); }
  const json* find(const std::string& type, std::size_t from = 0) const {
    for (std::size_t i = from; i < events.size(); ++i)
      if (events[i].value("t", "") == type) return &events[i];
    return nullptr;
  }
  std::size_t count(const std::string& type) const {
    return static_cast<std::size_t>(
        std::ranges::count_if(events, [&](const json& e) { return e.value("t", "") == type; }));
  }
  // Waits for the first `type` event at or after index `from`.
  json await(const std::string& type, std::size_t from = 0) {
    EXPECT_TRUE(
        veltra::testing::run_until([&] { return find(type, from) != nullptr; }, std::chrono::seconds(20)))
        << "no " << type;
    const json* found = find(type, from);
    return found != nullptr ? *found : json();
  }
};

class NativeCallMediaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!call_media_available()) GTEST_SKIP() << "GStreamer's webrtc elements are not installed";
  }
  ~NativeCallMediaTest() override {
    scope_.reset();
    veltra::testing::run_until_idle();
  }

  std::unique_ptr<Peer> open(NativeCallMedia& media, veltra::CallPeerConfig config) {
    auto peer = std::make_unique<Peer>();
    peer->script = media.open_peer(config);
    scope_->spawn([](Peer* p) -> veltra::Task<void> {
      for (;;) {
        auto event = co_await p->script->recv();
        if (!event) co_return;
        if (event->value("t", "") == "ice_candidate" && p->remote != nullptr)
          (void)p->remote->script->send({{"cmd", "addIceCandidate"},
                                         {"candidate", (*event)["candidate"]},
                                         {"sdpMid", (*event)["sdpMid"]},
                                         {"sdpMLineIndex", (*event)["sdpMLineIndex"]}});
        p->events.push_back(std::move(*event));
      }
    }(peer.get()));
    return peer;
  }

  std::unique_ptr<veltra::TaskScope> scope_ = std::make_unique<veltra::TaskScope>();
};

TEST_F(NativeCallMediaTest, TwoDirectPeersExchangeDecodedSoundAndVideo) {
  NativeCallMedia caller_media(loopback_test_sources());
  NativeCallMedia callee_media(loopback_test_sources());
  auto caller = open(caller_media, {"p2p", "[]", 1});
  auto callee = open(callee_media, {"p2p", "[]", 1});
  caller->remote = callee.get();
  callee->remote = caller.get();

  caller->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  EXPECT_EQ(caller->await("media_ready"), (json{{"t", "media_ready"}, {"audio", true}, {"video", true}}));
  caller->send({{"cmd", "createOffer"}});
  const std::string offer = caller->await("local_offer").value("sdp", "");
  ASSERT_NE(offer.find("m=audio"), std::string::npos) << offer;
  ASSERT_NE(offer.find("VP8"), std::string::npos);

  callee->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  callee->await("media_ready");
  callee->send({{"cmd", "setRemoteDescription"}, {"sdpType", "offer"}, {"sdp", offer}});
  callee->send({{"cmd", "createAnswer"}});
  const std::string answer = callee->await("local_answer").value("sdp", "");
  caller->send({{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", answer}, {"seq", 1}});
  EXPECT_EQ(caller->await("ack"), (json{{"t", "ack"}, {"seq", 1}}));

  const auto connected = [](const Peer& p) {
    return std::ranges::any_of(p.events, [](const json& e) { return e.value("state", "") == "connected"; });
  };
  ASSERT_TRUE(veltra::testing::run_until([&] { return connected(*caller) && connected(*callee); },
                                         std::chrono::seconds(20)));
  const auto decoded = [](const NativeCallMedia&, const Peer& p) {
    const auto counters = NativeCallMedia::counters(*p.script);
    return counters.audio_buffers >= 50 && counters.video_frames >= 20;
  };
  EXPECT_TRUE(veltra::testing::run_until(
      [&] { return decoded(caller_media, *caller) && decoded(callee_media, *callee); },
      std::chrono::seconds(20)));
  // The callee's tile gets the caller's frames as JPEG.
  std::optional<CallFrame> frame;
  call_frame_store().next_after("app-remote-video", 0,
                                [&](std::optional<CallFrame> f) { frame = std::move(f); });
  ASSERT_TRUE(veltra::testing::run_until([&] { return frame.has_value(); }));
  EXPECT_TRUE(frame->jpeg.starts_with("\xFF\xD8")) << "not a JPEG";

  const json flow = caller->await("audio_flow");
  EXPECT_EQ(flow.value("ok", false), true) << flow.dump();
  EXPECT_EQ(flow.value("reason", ""), "connect");
  EXPECT_GT(flow.value("inDelta", 0), 0);

  // Detached, the capture runs on and the fallback peer takes it over.
  caller->send({{"cmd", "detach"}, {"seq", 2}});
  caller->await("closed");
  EXPECT_TRUE(caller_media.capturing());
  auto fallback = open(caller_media, {"sfufallback", "[]", 1});
  fallback->send({{"cmd", "transplantTracks"}});
  EXPECT_EQ(fallback->await("media_ready"), (json{{"t", "media_ready"}, {"audio", true}, {"video", true}}));
  EXPECT_EQ(caller_media.capture_starts(), 1);
  fallback->send({{"cmd", "close"}, {"seq", 3}});
  fallback->await("closed");
  EXPECT_FALSE(caller_media.capturing());
  EXPECT_FALSE(fallback->script->send({{"cmd", "createOffer"}}).has_value());

  callee->send({{"cmd", "close"}});
  callee->await("closed");
}

TEST_F(NativeCallMediaTest, RelayOfferCarriesThirtyTwoMediaLines) {
  NativeCallMedia media(loopback_test_sources());
  auto peer = open(media, {"sfu", "[]", 15});
  peer->send({{"cmd", "createOffer"}});
  const std::string sdp = peer->await("local_offer").value("sdp", "");
  std::size_t lines = 0;
  for (std::size_t at = sdp.find("\nm="); at != std::string::npos; at = sdp.find("\nm=", at + 1)) ++lines;
  EXPECT_EQ(lines, 32u);
  peer->send({{"cmd", "close"}});
  peer->await("closed");
}

TEST_F(NativeCallMediaTest, CommandTable) {
  NativeCallMedia media(loopback_test_sources());
  auto peer = open(media, {"p2p", "[]", 1});

  // Nothing captured yet: nothing to transplant.
  peer->send({{"cmd", "transplantTracks"}});
  EXPECT_EQ(peer->await("media_ready"), (json{{"t", "media_ready"}, {"audio", false}, {"video", false}}));

  // A repeated seq is acknowledged again and not run again.
  std::size_t mark = peer->events.size();
  peer->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", false}, {"seq", 5}});
  peer->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", false}, {"seq", 5}});
  ASSERT_TRUE(veltra::testing::run_until([&] { return peer->count("ack") == 2; }));
  EXPECT_EQ(peer->count("media_ready"), 2u);  // the transplant's and one capture
  EXPECT_EQ(media.capture_starts(), 1);

  // A command that fails answers "js_error", and still "ack" after it.
  const struct {
    json command;
  } failing[] = {
      {{{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", "garbage"}}},
      {{{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", "v=0\r\nm=audio\r\n"}}},
      {{{"cmd", "setRemoteDescription"}, {"sdpType", "pranswer"}, {"sdp", "v=0"}}},
      {{{"cmd", "setTrackEnabled"}, {"kind", "screen"}, {"enabled", true}}},
      {{{"cmd", "fly"}}},
  };
  std::int64_t seq = 10;
  for (const auto& c : failing) {
    mark = peer->events.size();
    json command = c.command;
    command["seq"] = ++seq;
    peer->send(command);
    peer->await("ack", mark);
    ASSERT_GE(peer->events.size(), mark + 2) << command.dump();
    EXPECT_EQ(peer->events[mark].value("t", ""), "js_error") << command.dump();
    EXPECT_EQ(peer->events[mark + 1], (json{{"t", "ack"}, {"seq", seq}}));
  }

  // A bad candidate is swallowed; a disabled microphone is no error.
  mark = peer->events.size();
  peer->send({{"cmd", "addIceCandidate"},
              {"candidate", "nonsense"},
              {"sdpMid", nullptr},
              {"sdpMLineIndex", 0},
              {"seq", 30}});
  peer->send({{"cmd", "setTrackEnabled"}, {"kind", "audio"}, {"enabled", false}, {"seq", 31}});
  peer->send({{"cmd", "reacquireAudio"}, {"seq", 32}});
  ASSERT_TRUE(veltra::testing::run_until([&] { return peer->find("audio_reacquired", mark) != nullptr; }));
  EXPECT_EQ(peer->find("js_error", mark), nullptr);
  EXPECT_EQ(peer->await("audio_reacquired", mark), (json{{"t", "audio_reacquired"}, {"ok", true}}));

  peer->send({{"cmd", "close"}, {"seq", 40}});
  peer->await("closed");
  EXPECT_FALSE(media.capturing());
}

}  // namespace
}  // namespace tavik::call_webrtc_native
