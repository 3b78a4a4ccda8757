// The call flows over the real media engine: this client places a direct
// call, a second native peer in the process plays the callee, and the test
// carries the signalling frames between them as the service would.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_script_driver.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/call_webrtc_native/native_call_media.h"
#include "src/ui/calls/call_log/append_call_log.h"
#include "src/ui/calls/inbound_call_frames.h"
#include "src/ui/calls/start_call.h"
#include "src/ui/calls_api/call_requests.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/vdom/global_signal.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_webrtc_native {
namespace {

using nlohmann::json;
namespace states = calls::call_states;

constexpr const char* kDm = "app-dm:tavikaccountid1-tavikaccountid7";
constexpr const char* kPeer = "tavikaccountid1";  // the DM's other member: the callee

// Both engines of the test are made from these options, so caller and callee meet on the loopback
// address and neither needs a real device.
EngineOptions loopback_test_sources() { return {CaptureMode::Test, {"127.0.0.1"}, false, {}}; }

// Holds both ends of one call. `media_` is installed as the engine the call flows use, while
// `callee_media_` is driven by hand through script commands. relay_to_callee carries the caller's
// queued frames over, and the task of open_callee carries the callee's candidates back.
class CallFlowMedia : public api::StandInTest {
 protected:
  // The skip comes before anything is set up, and TearDown returns early on a skipped test, so
  // nothing is undone that was never done.
  void SetUp() override {
    if (!call_media_available()) GTEST_SKIP() << "GStreamer's webrtc elements are not installed";
    api::StandInTest::SetUp();
    stand_in().put_state("calls", {{"reset", true}});
    // Empties the queue of what an earlier test left, so relay_to_callee finds this test's frames
    // alone.
    wire::take_outbound_frames();
    calls::install_call_log_hooks(
        {.spawn_call_end = [](std::string call_id, std::string reason, std::optional<std::uint64_t> seconds) {
          veltra::spawn_detached(calls_api::post_call_end(std::move(call_id), std::move(reason), seconds));
        }});
    // These hooks let a frame given to calls::handle_call_signal_frame reach the engine.
    // `start_call` stays null because the test calls place_call itself.
    calls::install_call_engine_hooks({.start_call = nullptr,
                                      .on_call_roster = call_engine::handle_call_roster,
                                      .on_call_frame = call_engine::handle_room_frame,
                                      .on_call_signal_frame = call_engine::handle_call_signal_frame,
                                      .on_realtime_reopened = call_engine::rejoin_relay_room});
  }
  // The order matters: both peers close first, then the loop runs until the reading task has seen
  // the callee's end, and only then does its scope go. The hooks and global signals are cleared
  // last, since tasks that finish in run_until_idle may still use them.
  void TearDown() override {
    if (IsSkipped()) return;
    call_engine::close_stale_active_native_peer();
    if (callee_) (void)callee_->send({{"cmd", "close"}});
    veltra::testing::run_until([&] { return callee_closed_; }, std::chrono::seconds(10));
    scope_.reset();
    veltra::testing::run_until_idle();
    api::StandInTest::TearDown();
    calls::install_call_log_hooks({});
    calls::install_call_engine_hooks({});
    wire::take_outbound_frames();
    veltra::reset_all_global_signals();
  }

  // The callee's events, read by a task of its own; its candidates go to
  // this client as the service would carry them.
  void open_callee(const std::string& call_id) {
    callee_ = callee_media_.open_peer({"p2p", "[]", 1});
    // The lambda captures nothing and takes its data as parameters: a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object, which may be gone
    // when the task resumes.
    scope_->spawn([](CallFlowMedia* self, std::string call_id) -> veltra::Task<void> {
      for (;;) {
        auto event = co_await self->callee_->recv();
        if (!event) break;
        if (event->value("t", "") == "ice_candidate") {
          auto frame = call_engine::call_signal_wire_frame(call_id, kDm, "ice_candidate", *event);
          // The helper builds the frame as this client would; the sender is set to the callee so
          // that the engine takes the candidate as the other side's.
          frame->mutable_call_signal_frame()->mutable_ice_candidate()->set_from(kPeer);
          calls::handle_call_signal_frame(frame->call_signal_frame());
        }
        if (event->value("t", "") == "closed") break;
        // Candidates are stored too, after being carried over, but "closed" is not: the loop has
        // ended by then and `callee_closed_` tells it.
        self->callee_events_.push_back(std::move(*event));
      }
      self->callee_closed_ = true;
    }(this, call_id));
  }

  // Runs the event loop until the callee has sent an event of this type, and returns the first
  // one. Events are never taken out, so a second wait for the same type gives the same event at
  // once. After 20 seconds the test is marked failed and a null json comes back.
  json callee_await(const std::string& type) {
    // Searched anew at each use, because the reading task appends to the vector while the loop
    // runs and an iterator kept from before could be invalid.
    const auto find = [&] {
      return std::ranges::find_if(callee_events_, [&](const json& e) { return e.value("t", "") == type; });
    };
    EXPECT_TRUE(
        veltra::testing::run_until([&] { return find() != callee_events_.end(); }, std::chrono::seconds(20)))
        << "no " << type;
    return find() != callee_events_.end() ? *find() : json();
  }

  // Carries what this client queued for the callee: the offer, the candidates.
  void relay_to_callee(std::string* offer) {
    // Taking the frames empties the queue, so each is delivered once. A call with a null `offer`
    // drops any offer it meets, so the first call must be the one that asks for it.
    for (const auto& framed : wire::take_outbound_frames()) {
      // Four bytes of framing lead each queued frame and are not part of the encoded message.
      auto frame = wire::decode_wire_frame(std::string_view(framed).substr(4));
      if (!frame || !frame->has_call_signal_frame()) continue;
      const auto& signal = frame->call_signal_frame();
      if (signal.has_call_signal_sdp_offer() && offer != nullptr)
        *offer = signal.call_signal_sdp_offer().sdp();
      if (signal.has_ice_candidate()) {
        const auto& ice = signal.ice_candidate();
        (void)callee_->send(
            {{"cmd", "addIceCandidate"},
             {"candidate", ice.candidate()},
             {"sdpMid", ice.has_sdp_mid() ? json(ice.sdp_mid()) : json(nullptr)},
             {"sdpMLineIndex", ice.has_sdp_mline_index() ? json(ice.sdp_mline_index()) : json(nullptr)}});
      }
    }
  }

  // Members are destroyed from the last to the first: the tasks end before the callee they read,
  // the callee before its engine, and the installation before the engine it refers to.
  NativeCallMedia media_{loopback_test_sources()};
  veltra::CallMediaInstallation installed_{media_};
  NativeCallMedia callee_media_{loopback_test_sources()};
  std::shared_ptr<veltra::ScriptEvaluator> callee_;
  std::vector<json> callee_events_;
  bool callee_closed_ = false;
  std::unique_ptr<veltra::TaskScope> scope_ = std::make_unique<veltra::TaskScope>();
};

// Walks one call through its life: offer, answer, media in both directions, mute and hang-up. Each
// wait runs the event loop, since both peers live on this thread and nothing would move otherwise.
TEST_F(CallFlowMedia, APlacedCallCarriesSoundAndVideoBothWaysAndHangsUp) {
  run(call_engine::place_call(kDm, "Nina", false, true));
  const auto id = call_engine::current_call_id();
  ASSERT_TRUE(id);
  ASSERT_TRUE(std::holds_alternative<states::Outgoing>(calls::CALL_STATE.peek()));
  // The call's line in the chat, which the hang-up must rewrite in place: at the end the cache
  // still holds one message, with the ended text.
  wire::ChatMessage line;
  line.set_text("[app-call:" + *id + ":video_1on1] Calling\u2026");
  line.set_server_message_id(500);
  chat_local::save_chat_messages_local(kDm, {line});

  std::string offer;
  open_callee(*id);
  relay_to_callee(&offer);
  ASSERT_NE(offer.find("m=video"), std::string::npos) << offer;
  (void)callee_->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  callee_await("media_ready");
  (void)callee_->send({{"cmd", "setRemoteDescription"}, {"sdpType", "offer"}, {"sdp", offer}});
  (void)callee_->send({{"cmd", "createAnswer"}});
  const std::string answer = callee_await("local_answer").value("sdp", "");
  auto answer_frame = call_engine::call_signal_wire_frame(*id, kDm, "sdp_answer", {{"sdp", answer}});
  answer_frame->mutable_call_signal_frame()->mutable_call_signal_sdp_answer()->set_from(kPeer);
  calls::handle_call_signal_frame(answer_frame->call_signal_frame());
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return std::holds_alternative<states::Active>(calls::CALL_STATE.peek()); },
      std::chrono::seconds(20)));

  const auto& caller = *call_engine::ACTIVE_PEER_SCRIPT;
  ASSERT_TRUE(caller);
  // At the capture's 15 frames a second, 20 frames are about 1.3 seconds of video, so a single
  // decoded picture is not enough to pass.
  const auto carried = [&](const veltra::ScriptEvaluator& peer) {
    const auto counters = NativeCallMedia::counters(peer);
    return counters.audio_buffers >= 50 && counters.video_frames >= 20;
  };
  ASSERT_TRUE(veltra::testing::run_until(
      [&] {
        // Relaying goes on inside the wait because the caller may find more candidates after its
        // offer has left.
        relay_to_callee(nullptr);
        return carried(*caller) && carried(*callee_);
      },
      std::chrono::seconds(30)))
      << "caller " << NativeCallMedia::counters(*caller).audio_buffers << "/"
      << NativeCallMedia::counters(*caller).video_frames << ", callee "
      << NativeCallMedia::counters(*callee_).audio_buffers << "/"
      << NativeCallMedia::counters(*callee_).video_frames;

  // The caller's ticks are heard at the callee.
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return NativeCallMedia::counters(*callee_).loud_audio_buffers >= 3; }, std::chrono::seconds(20)))
      << "the caller's sound never reached the callee";

  // Muted, the microphone sends silence but the call goes on: once what was
  // on its way has arrived, the callee gets sound no more, audio still.
  call_engine::set_call_muted(true);
  EXPECT_TRUE(media_.capturing());
  const auto callee_audio = [&] { return NativeCallMedia::counters(*callee_).audio_buffers; };
  // Two waits in a row: the first 50 buffers let sound already on its way drain, the next 150 must
  // add no loud one. If the callee stands at 200 when muted, the loud count is read at 250 or
  // later and compared at least 150 buffers after that.
  std::uint64_t mark = callee_audio();
  ASSERT_TRUE(
      veltra::testing::run_until([&] { return callee_audio() >= mark + 50; }, std::chrono::seconds(20)));
  const std::uint64_t loud_after_mute = NativeCallMedia::counters(*callee_).loud_audio_buffers;
  mark = callee_audio();
  ASSERT_TRUE(
      veltra::testing::run_until([&] { return callee_audio() >= mark + 150; }, std::chrono::seconds(30)))
      << "audio keeps arriving while muted";
  EXPECT_EQ(NativeCallMedia::counters(*callee_).loud_audio_buffers, loud_after_mute) << "silence only";

  call_engine::hang_up_call();
  ASSERT_TRUE(std::holds_alternative<states::Ended>(calls::CALL_STATE.peek()));
  const auto messages = chat_local::load_cached_chat_messages(kDm);
  ASSERT_TRUE(messages && messages->size() == 1u);
  EXPECT_TRUE((*messages)[0].text().starts_with("[app-call:" + *id + ":video_1on1:ended:"))
      << (*messages)[0].text();
  // Matches a talk time of 0 to 9 seconds: "00:07" passes, "00:10" does not.
  EXPECT_TRUE(std::regex_search((*messages)[0].text(), std::regex("\\] Call \u00B7 00:0[0-9]$")))
      << (*messages)[0].text();
  ASSERT_TRUE(veltra::testing::run_until([] { return stand_in().get_state("calls").at("ends").size() == 1; },
                                         std::chrono::seconds(20)));
  EXPECT_EQ(stand_in().get_state("calls").at("ends")[0].at("reason"), "hangup");
  ASSERT_TRUE(veltra::testing::run_until([&] { return !media_.capturing(); }, std::chrono::seconds(10)))
      << "the microphone and camera stop";
}

}  // namespace
}  // namespace tavik::call_webrtc_native
