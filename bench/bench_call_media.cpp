// Two peers of the call media engine on loopback, driven through the call
// script's commands, beside a bare pair of webrtcbin pipelines with the same
// sources, codecs and bundle policy negotiated directly, in the same run:
// - set-up: until both report "connected" (target: engine ≤ 1.2 × bare);
// - a running two-way video call: the process's CPU per second of wall time
//   (target: engine ≤ 1.5 × bare, which decodes what it receives too) and
//   the frames each tile is handed for drawing per second (target ≥ 15).
// Prints each round with its ratios, then the medians and the median of the
// rounds' ratios (each round runs the two side by side, so a busy moment of
// the machine falls on both of one round's figures).
//
//   build/bench/bench_call_media [rounds] [seconds of each running call]

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <fmt/format.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "src/ui/call_webrtc_native/call_frames.h"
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

// CPU seconds of this process (every thread: GStreamer's streaming threads).
double cpu_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The running call's cost: CPU seconds per wall second over the window.
struct Running {
  double cpu_per_s = 0;
  double own_tile_fps = 0;   // each engine's own camera tile
  double peer_tile_fps = 0;  // the least of the peers' tiles
};

// Runs the main loop for `seconds` and returns the CPU per second meanwhile.
double cpu_per_second_over(double seconds) {
  const double cpu = cpu_seconds();
  const auto start = Clock::now();
  veltra::testing::run_until([] { return false; },
                             std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
  return (cpu_seconds() - cpu) / (ms_since(start) / 1000);
}

// ---- the bare pair ----

// The engine's test sources as the capture makes them (call_capture.cpp),
// the clock drawn on the picture included.
constexpr const char* kBarePipeline =
    "webrtcbin name=w bundle-policy=max-bundle "
    "audiotestsrc is-live=true wave=ticks ! audioconvert ! audioresample ! opusenc frame-size=20 ! "
    "rtpopuspay pt=111 ! application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000 ! w. "
    "videotestsrc is-live=true pattern=ball ! video/x-raw,width=320,height=240,framerate=15/1 ! "
    "timeoverlay halignment=left valignment=top ! videoconvert ! "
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

// What a pair receives is decoded, as a call's is; the pictures go nowhere.
void bare_pad(GstElement* webrtc, GstPad* pad, gpointer) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  GstElement* sink = gst_parse_bin_from_description("queue ! decodebin ! fakesink sync=false", TRUE, nullptr);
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

struct Round {
  double setup_ms = 0;
  // Milliseconds from the start to each step of the set-up (kEngineSteps,
  // kBareSteps).
  std::vector<double> steps;
  Running running;
};

constexpr const char* kEngineSteps[] = {"caller's capture", "offer", "callee's capture and answer",
                                        "connected"};
constexpr const char* kBareSteps[] = {"offer and answer set", "connected"};

Round bare_round(double run_s) {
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
  Round round;
  round.steps.push_back(ms_since(start));
  veltra::testing::run_until([&] { return connected(peers[0].webrtc) && connected(peers[1].webrtc); },
                             std::chrono::seconds(30));
  round.setup_ms = ms_since(start);
  round.steps.push_back(round.setup_ms);
  if (run_s > 0) {
    // The first second is the encoders' and decoders' start, not the call.
    veltra::testing::run_until([] { return false; }, std::chrono::seconds(1));
    round.running.cpu_per_s = cpu_per_second_over(run_s);
  }
  for (auto& peer : peers) {
    gst_element_set_state(peer.pipeline, GST_STATE_NULL);
    gst_object_unref(peer.webrtc);
    gst_object_unref(peer.pipeline);
  }
  return round;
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

// Counts the frames the store hands out for each tile id, as the page's
// fetch loop takes them: one waiting request per id, asked again at once.
struct TileCounter {
  std::map<std::string, std::uint64_t> frames;
  std::map<std::string, std::uint64_t> seen;
  std::set<std::string> pumping;
  bool stop = false;

  void pump(const std::string& id) {
    if (stop || !pumping.insert(id).second) return;
    tavik::call_webrtc_native::call_frame_store().next_after(
        id, seen[id], [this, id](std::optional<tavik::call_webrtc_native::CallFrame> frame) {
          pumping.erase(id);
          if (frame) {
            seen[id] = frame->seq;
            ++frames[id];
          }
          pump(id);
        });
  }
};

Round engine_round(double run_s) {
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
  Round round;
  (void)caller.script->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  (void)callee.script->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  await(caller, "media_ready");
  round.steps.push_back(ms_since(start));
  (void)caller.script->send({{"cmd", "createOffer"}});
  await(caller, "local_offer");
  round.steps.push_back(ms_since(start));
  await(callee, "media_ready");
  (void)callee.script->send({{"cmd", "setRemoteDescription"},
                             {"sdpType", "offer"},
                             {"sdp", caller.find("local_offer")->at("sdp")}});
  (void)callee.script->send({{"cmd", "createAnswer"}});
  await(callee, "local_answer");
  round.steps.push_back(ms_since(start));
  (void)caller.script->send({{"cmd", "setRemoteDescription"},
                             {"sdpType", "answer"},
                             {"sdp", callee.find("local_answer")->at("sdp")}});
  veltra::testing::run_until(
      [&] {
        return caller.has("connection_state", "connected") && callee.has("connection_state", "connected");
      },
      std::chrono::seconds(30));
  round.setup_ms = ms_since(start);
  round.steps.push_back(round.setup_ms);
  if (run_s > 0) {
    veltra::testing::run_until([] { return false; }, std::chrono::seconds(1));
    TileCounter counter;
    for (const std::string& id : tavik::call_webrtc_native::bound_call_frames()) counter.pump(id);
    round.running.cpu_per_s = cpu_per_second_over(run_s);
    counter.stop = true;
    // Both engines draw into the same two tile ids (the own camera's and the
    // direct peer's): each id's frames are split between them.
    constexpr int kEngines = 2;
    double least_peer = -1;
    for (const auto& [id, frames] : counter.frames) {
      const double fps = static_cast<double>(frames) / run_s / kEngines;
      if (id == "app-local-video") {
        round.running.own_tile_fps = fps;
      } else {
        least_peer = least_peer < 0 ? fps : std::min(least_peer, fps);
      }
    }
    round.running.peer_tile_fps = std::max(0.0, least_peer);
    // The waiting requests are answered empty, or time out, before the peers close.
    veltra::testing::run_until([&] { return counter.pumping.empty(); }, std::chrono::seconds(3));
  }
  (void)caller.script->send({{"cmd", "close"}});
  (void)callee.script->send({{"cmd", "close"}});
  veltra::testing::run_until([&] { return caller.has("closed") && callee.has("closed"); },
                             std::chrono::seconds(10));
  return round;
}

// The middle value; of an even count, the mean of the middle two.
double median(std::vector<double> values) {
  std::ranges::sort(values);
  const std::size_t half = values.size() / 2;
  return values.size() % 2 ? values[half] : (values[half - 1] + values[half]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  veltra::init_main_thread();
  if (!tavik::call_webrtc_native::call_media_available()) {
    fmt::print("GStreamer's webrtc elements are not installed\n");
    return 1;
  }
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const double run_s = argc > 2 ? std::max(0.0, std::atof(argv[2])) : 10.0;
  std::vector<double> engine, bare, engine_cpu, bare_cpu, own_fps, peer_fps, setup_ratios, cpu_ratios;
  std::vector<std::vector<double>> engine_steps(std::size(kEngineSteps)), bare_steps(std::size(kBareSteps));
  for (int i = 0; i < rounds; ++i) {
    // Interleaved, so a busy moment of the machine falls on both.
    const Round ours = engine_round(run_s);
    const Round base = bare_round(run_s);
    engine.push_back(ours.setup_ms);
    bare.push_back(base.setup_ms);
    for (std::size_t step = 0; step < ours.steps.size() && step < engine_steps.size(); ++step)
      engine_steps[step].push_back(ours.steps[step]);
    for (std::size_t step = 0; step < base.steps.size() && step < bare_steps.size(); ++step)
      bare_steps[step].push_back(base.steps[step]);
    engine_cpu.push_back(ours.running.cpu_per_s);
    bare_cpu.push_back(base.running.cpu_per_s);
    own_fps.push_back(ours.running.own_tile_fps);
    peer_fps.push_back(ours.running.peer_tile_fps);
    setup_ratios.push_back(ours.setup_ms / base.setup_ms);
    if (base.running.cpu_per_s > 0) cpu_ratios.push_back(ours.running.cpu_per_s / base.running.cpu_per_s);
    fmt::print(
        "round {}: set-up engine {:.1f} ms, bare {:.1f} ms, ratio {:.2f}; running call CPU engine {:.0f} %, "
        "bare {:.0f} % of a core, ratio {:.2f}; tiles handed frames/s: own {:.1f}, peer {:.1f}\n",
        i + 1, ours.setup_ms, base.setup_ms, setup_ratios.back(), ours.running.cpu_per_s * 100,
        base.running.cpu_per_s * 100, cpu_ratios.empty() ? 0.0 : cpu_ratios.back(), ours.running.own_tile_fps,
        ours.running.peer_tile_fps);
  }
  const double setup_ratio = median(setup_ratios);
  fmt::print(
      "set-up to connected, median of {}: engine {:.1f} ms, bare {:.1f} ms; median of the rounds' ratios "
      "{:.2f} (target <= 1.2: {})\n",
      rounds, median(engine), median(bare), setup_ratio, setup_ratio <= 1.2 ? "met" : "not met");
  // Where the set-up's time goes: each step's median, in ms from the start.
  const auto print_steps = [](const char* who, const auto& names, const auto& samples) {
    fmt::print("  {} steps (median ms from the start):", who);
    for (std::size_t step = 0; step < samples.size(); ++step)
      if (!samples[step].empty()) fmt::print(" {} {:.1f};", names[step], median(samples[step]));
    fmt::print("\n");
  };
  print_steps("engine", kEngineSteps, engine_steps);
  print_steps("bare", kBareSteps, bare_steps);
  if (run_s > 0 && !cpu_ratios.empty()) {
    const double cpu_ratio = median(cpu_ratios);
    fmt::print(
        "running two-way video call, {:.0f} s, median of {}: CPU engine {:.0f} %, bare {:.0f} % of a core; "
        "median of the rounds' ratios {:.2f} (target <= 1.5: {})\n",
        run_s, rounds, median(engine_cpu) * 100, median(bare_cpu) * 100, cpu_ratio,
        cpu_ratio <= 1.5 ? "met" : "not met");
    const double least = std::min(median(own_fps), median(peer_fps));
    fmt::print("frames handed to each tile per second, median: own {:.1f}, peer {:.1f} (target >= 15: {})\n",
               median(own_fps), median(peer_fps), least >= 15 ? "met" : "not met");
  }
  return 0;
}
