// Call set-up time: two peers of the call media engine on loopback, driven
// through the call script's commands until both report "connected", beside a
// bare pair of webrtcbin pipelines with the same sources, codecs and bundle
// policy negotiated directly, in the same run. Prints each round and the
// medians with their ratio (target: engine ≤ 1.2 × bare).
//
//   build/bench/bench_call_media [rounds]

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "src/ui/call_webrtc_native/native_call_media.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;
using tavik::call_webrtc_native::CaptureMode;
using tavik::call_webrtc_native::NativeCallMedia;

double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// ---- the bare pair ----

constexpr const char* kBarePipeline =
    "webrtcbin name=w bundle-policy=max-bundle "
    "audiotestsrc is-live=true wave=ticks ! audioconvert ! audioresample ! opusenc frame-size=20 ! "
    "rtpopuspay pt=111 ! application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000 ! w. "
    "videotestsrc is-live=true pattern=ball ! video/x-raw,width=320,height=240,framerate=15/1 ! videoconvert "
    "! "
    "queue ! vp8enc deadline=1 target-bitrate=150000 keyframe-max-dist=30 ! rtpvp8pay pt=96 ! "
    "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000 ! w.";

struct BarePeer {
  GstElement* pipeline = nullptr;
  GstElement* webrtc = nullptr;
  BarePeer* other = nullptr;
};

void bare_candidate(GstElement*, guint mline, gchar* candidate, gpointer data) {
  auto* peer = static_cast<BarePeer*>(data);
  g_signal_emit_by_name(peer->other->webrtc, "add-ice-candidate", mline, candidate);
}

void bare_pad(GstElement* webrtc, GstPad* pad, gpointer) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  GstElement* sink = gst_element_factory_make("fakesink", nullptr);
  GstElement* pipeline = GST_ELEMENT(gst_element_get_parent(webrtc));
  gst_bin_add(GST_BIN(pipeline), sink);
  gst_element_sync_state_with_parent(sink);
  GstPad* sink_pad = gst_element_get_static_pad(sink, "sink");
  gst_pad_link(pad, sink_pad);
  gst_object_unref(sink_pad);
  gst_object_unref(pipeline);
}

void prefer_codecs(GstElement* webrtc) {
  GArray* transceivers = nullptr;
  g_signal_emit_by_name(webrtc, "get-transceivers", &transceivers);
  for (guint i = 0; transceivers != nullptr && i < transceivers->len; ++i) {
    auto* transceiver = g_array_index(transceivers, GstWebRTCRTPTransceiver*, i);
    // The audio branch links first (sink_0), the video branch second.
    const bool audio = i == 0;
    GstCaps* caps = gst_caps_from_string(
        audio ? "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000"
              : "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000");
    g_object_set(transceiver, "codec-preferences", caps, nullptr);
    gst_caps_unref(caps);
  }
  if (transceivers != nullptr) g_array_unref(transceivers);
}

GstWebRTCSessionDescription* describe(GstElement* webrtc, bool offer) {
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc, offer ? "create-offer" : "create-answer", nullptr, promise);
  gst_promise_wait(promise);
  GstWebRTCSessionDescription* description = nullptr;
  gst_structure_get(gst_promise_get_reply(promise), offer ? "offer" : "answer",
                    GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description, nullptr);
  gst_promise_unref(promise);
  return description;
}

void set_description(GstElement* webrtc, const char* signal, GstWebRTCSessionDescription* description) {
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc, signal, description, promise);
  gst_promise_wait(promise);
  gst_promise_unref(promise);
}

bool connected(GstElement* webrtc) {
  GstWebRTCPeerConnectionState state{};
  g_object_get(webrtc, "connection-state", &state, nullptr);
  return state == GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED;
}

double bare_round() {
  const auto start = Clock::now();
  BarePeer peers[2];
  for (auto& peer : peers) {
    peer.pipeline = gst_parse_launch(kBarePipeline, nullptr);
    peer.webrtc = gst_bin_get_by_name(GST_BIN(peer.pipeline), "w");
    GstWebRTCICE* ice = nullptr;
    g_object_get(peer.webrtc, "ice-agent", &ice, nullptr);
    gboolean added = FALSE;
    g_signal_emit_by_name(ice, "add-local-ip-address", "127.0.0.1", &added);
    gst_object_unref(ice);
    g_signal_connect(peer.webrtc, "on-ice-candidate", G_CALLBACK(bare_candidate), &peer);
    g_signal_connect(peer.webrtc, "pad-added", G_CALLBACK(bare_pad), nullptr);
    prefer_codecs(peer.webrtc);
    gst_element_set_state(peer.pipeline, GST_STATE_PLAYING);
  }
  peers[0].other = &peers[1];
  peers[1].other = &peers[0];
  GstWebRTCSessionDescription* offer = describe(peers[0].webrtc, true);
  set_description(peers[0].webrtc, "set-local-description", offer);
  set_description(peers[1].webrtc, "set-remote-description", offer);
  GstWebRTCSessionDescription* answer = describe(peers[1].webrtc, false);
  set_description(peers[1].webrtc, "set-local-description", answer);
  set_description(peers[0].webrtc, "set-remote-description", answer);
  gst_webrtc_session_description_free(offer);
  gst_webrtc_session_description_free(answer);
  veltra::testing::run_until([&] { return connected(peers[0].webrtc) && connected(peers[1].webrtc); },
                             std::chrono::seconds(30));
  const double took = ms_since(start);
  for (auto& peer : peers) {
    gst_element_set_state(peer.pipeline, GST_STATE_NULL);
    gst_object_unref(peer.webrtc);
    gst_object_unref(peer.pipeline);
  }
  return took;
}

// ---- the engine ----

struct EnginePeer {
  std::shared_ptr<veltra::ScriptEvaluator> script;
  EnginePeer* other = nullptr;
  std::vector<json> events;
  bool has(const std::string& type, const std::string& state = "") const {
    return std::ranges::any_of(events, [&](const json& e) {
      return e.value("t", "") == type && (state.empty() || e.value("state", "") == state);
    });
  }
  const json* find(const std::string& type) const {
    for (const auto& e : events)
      if (e.value("t", "") == type) return &e;
    return nullptr;
  }
};

double engine_round() {
  const tavik::call_webrtc_native::EngineOptions options{CaptureMode::Test, {"127.0.0.1"}, false, {}};
  NativeCallMedia caller_media(options);
  NativeCallMedia callee_media(options);
  veltra::TaskScope scope;
  const auto start = Clock::now();
  EnginePeer caller;
  caller.script = caller_media.open_peer({"p2p", "[]", 1});
  EnginePeer callee;
  callee.script = callee_media.open_peer({"p2p", "[]", 1});
  caller.other = &callee;
  callee.other = &caller;
  for (EnginePeer* peer : {&caller, &callee}) {
    scope.spawn([](EnginePeer* p) -> veltra::Task<void> {
      for (;;) {
        auto event = co_await p->script->recv();
        if (!event) co_return;
        if (event->value("t", "") == "ice_candidate")
          (void)p->other->script->send({{"cmd", "addIceCandidate"},
                                        {"candidate", (*event)["candidate"]},
                                        {"sdpMid", (*event)["sdpMid"]},
                                        {"sdpMLineIndex", (*event)["sdpMLineIndex"]}});
        p->events.push_back(std::move(*event));
      }
    }(peer));
  }
  const auto await = [](EnginePeer& p, const char* type) {
    veltra::testing::run_until([&] { return p.has(type); }, std::chrono::seconds(30));
  };
  (void)caller.script->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  (void)callee.script->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  await(caller, "media_ready");
  (void)caller.script->send({{"cmd", "createOffer"}});
  await(caller, "local_offer");
  await(callee, "media_ready");
  (void)callee.script->send({{"cmd", "setRemoteDescription"},
                             {"sdpType", "offer"},
                             {"sdp", caller.find("local_offer")->at("sdp")}});
  (void)callee.script->send({{"cmd", "createAnswer"}});
  await(callee, "local_answer");
  (void)caller.script->send({{"cmd", "setRemoteDescription"},
                             {"sdpType", "answer"},
                             {"sdp", callee.find("local_answer")->at("sdp")}});
  veltra::testing::run_until(
      [&] {
        return caller.has("connection_state", "connected") && callee.has("connection_state", "connected");
      },
      std::chrono::seconds(30));
  const double took = ms_since(start);
  (void)caller.script->send({{"cmd", "close"}});
  (void)callee.script->send({{"cmd", "close"}});
  veltra::testing::run_until([&] { return caller.has("closed") && callee.has("closed"); },
                             std::chrono::seconds(10));
  return took;
}

double median(std::vector<double> values) {
  std::ranges::sort(values);
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  veltra::init_main_thread();
  if (!tavik::call_webrtc_native::call_media_available()) {
    fmt::print("GStreamer's webrtc elements are not installed\n");
    return 1;
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  std::vector<double> engine, bare;
  for (int i = 0; i < rounds; ++i) {
    // Interleaved, so a busy moment of the machine falls on both.
    engine.push_back(engine_round());
    bare.push_back(bare_round());
    fmt::print("round {}: engine {:.1f} ms, bare webrtcbin pair {:.1f} ms\n", i + 1, engine.back(),
               bare.back());
  }
  const double ours = median(engine);
  const double base = median(bare);
  fmt::print(
      "set-up to connected, median of {}: engine {:.1f} ms, bare {:.1f} ms, ratio {:.2f} (target <= 1.2: "
      "{})\n",
      rounds, ours, base, ours / base, ours / base <= 1.2 ? "met" : "not met");
  return 0;
}
