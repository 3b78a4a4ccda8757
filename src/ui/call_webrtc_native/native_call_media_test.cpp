// Two real peers of the call media engine on loopback, with test sources:
// they connect through the commands, exchange decoded sound and video, and
// the capture outlives a detached peer.

#include "src/ui/call_webrtc_native/native_call_media.h"

#include "src/ui/call_webrtc_native/call_capture.h"
#include "src/ui/call_webrtc_native/call_frames.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"

// GStreamer's text overlay keeps fontconfig's and GLib's caches for the
// process; they are not this program's allocations. Nor is OpenSSL's state,
// which only GStreamer's DTLS elements use here: a call torn down while its
// handshake is still under way (a loaded machine) leaves theirs unreferenced.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\nleak:libglib-2.0.so\nleak:libcrypto.so\n";
}

namespace tavik::call_webrtc_native {
namespace {

using nlohmann::json;

EngineOptions loopback_test_sources() { return {CaptureMode::Test, {"127.0.0.1"}, false, {}}; }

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

// Two engines with a caller and a callee between them; the peers go first.
struct DirectCall {
  DirectCall(EngineOptions caller_options, EngineOptions callee_options)
      : caller_media(std::move(caller_options)), callee_media(std::move(callee_options)) {}

  // Whether both peers decoded a good second of sound and video.
  bool decoded() const {
    const auto enough = [](const Peer& p) {
      const auto counters = NativeCallMedia::counters(*p.script);
      return counters.audio_buffers >= 50 && counters.video_frames >= 20;
    };
    return enough(*caller) && enough(*callee);
  }
  // Closes both peers and waits until they are.
  void close() {
    caller->send({{"cmd", "close"}});
    callee->send({{"cmd", "close"}});
    caller->await("closed");
    callee->await("closed");
  }

  NativeCallMedia caller_media;
  NativeCallMedia callee_media;
  std::unique_ptr<Peer> caller;
  std::unique_ptr<Peer> callee;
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

  // Opens the call's caller and callee and connects them with sound and
  // video both ways; the callee captures nothing unless `callee_captures`.
  void connect_direct(DirectCall& call, bool callee_captures = true) {
    auto& caller = call.caller;
    auto& callee = call.callee;
    caller = open(call.caller_media, {"p2p", "[]", 1});
    callee = open(call.callee_media, {"p2p", "[]", 1});
    caller->remote = callee.get();
    callee->remote = caller.get();

    caller->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
    EXPECT_EQ(caller->await("media_ready"), (json{{"t", "media_ready"}, {"audio", true}, {"video", true}}));
    caller->send({{"cmd", "createOffer"}});
    const std::string offer = caller->await("local_offer").value("sdp", "");
    ASSERT_NE(offer.find("m=audio"), std::string::npos) << offer;
    ASSERT_NE(offer.find("VP8"), std::string::npos);

    if (callee_captures) {
      callee->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
      callee->await("media_ready");
    }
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
  }

  std::unique_ptr<veltra::TaskScope> scope_ = std::make_unique<veltra::TaskScope>();
};

TEST_F(NativeCallMediaTest, TwoDirectPeersExchangeDecodedSoundAndVideo) {
  DirectCall call(loopback_test_sources(), loopback_test_sources());
  ASSERT_NO_FATAL_FAILURE(connect_direct(call));
  EXPECT_TRUE(veltra::testing::run_until([&] { return call.decoded(); }, std::chrono::seconds(20)));
  NativeCallMedia& caller_media = call.caller_media;
  auto& caller = call.caller;
  auto& callee = call.callee;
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

// The capture is shared by every call of an engine: what one call turned
// off must not stay off in the next.
TEST_F(NativeCallMediaTest, ANewCaptureSendsWhatAnEarlierCallTurnedOff) {
  DirectCall call(loopback_test_sources(), loopback_test_sources());
  ASSERT_NO_FATAL_FAILURE(connect_direct(call));
  call.caller->send({{"cmd", "setTrackEnabled"}, {"kind", "audio"}, {"enabled", false}, {"seq", 7}});
  call.caller->send({{"cmd", "setTrackEnabled"}, {"kind", "video"}, {"enabled", false}, {"seq", 8}});
  call.caller->await("ack");
  call.close();
  veltra::testing::run_until_idle();

  ASSERT_NO_FATAL_FAILURE(connect_direct(call));
  const auto heard = [&] {
    const auto counters = NativeCallMedia::counters(*call.callee->script);
    return counters.loud_audio_buffers > 0 && counters.video_frames >= 10;
  };
  EXPECT_TRUE(veltra::testing::run_until(heard, std::chrono::seconds(20)))
      << "the second call's sound and video reach the callee";

  // The caller hears the callee's media come, and stop once the callee is gone.
  const json flowing = {{"t", "media_flow"}, {"flowing", true}};
  const json stopped = {{"t", "media_flow"}, {"flowing", false}};
  EXPECT_EQ(call.caller->await("media_flow"), flowing);
  call.callee->send({{"cmd", "close"}});
  call.callee->await("closed");
  EXPECT_TRUE(veltra::testing::run_until(
      [&] { return std::ranges::find(call.caller->events, stopped) != call.caller->events.end(); },
      std::chrono::seconds(10)));
  call.caller->send({{"cmd", "close"}});
  call.caller->await("closed");
}

TEST_F(NativeCallMediaTest, ThePeerHearsTheOtherSideMuteAndSeesItsCameraGo) {
  DirectCall call(loopback_test_sources(), loopback_test_sources());
  ASSERT_NO_FATAL_FAILURE(connect_direct(call));
  const json video_on = {{"t", "remote_video"}, {"on", true}};
  EXPECT_EQ(call.callee->await("remote_video"), video_on);
  const std::size_t before = call.callee->events.size();
  call.caller->send({{"cmd", "setTrackEnabled"}, {"kind", "audio"}, {"enabled", false}, {"seq", 7}});
  call.caller->send({{"cmd", "setTrackEnabled"}, {"kind", "video"}, {"enabled", false}, {"seq", 8}});
  // A muted microphone's digital silence is a mute; a held camera, no picture.
  EXPECT_EQ(call.callee->await("remote_audio", before), (json{{"t", "remote_audio"}, {"muted", true}}));
  EXPECT_EQ(call.callee->await("remote_video", before), (json{{"t", "remote_video"}, {"on", false}}));
  const std::size_t off = call.callee->events.size();
  call.caller->send({{"cmd", "setTrackEnabled"}, {"kind", "audio"}, {"enabled", true}, {"seq", 9}});
  call.caller->send({{"cmd", "setTrackEnabled"}, {"kind", "video"}, {"enabled", true}, {"seq", 10}});
  EXPECT_EQ(call.callee->await("remote_audio", off), (json{{"t", "remote_audio"}, {"muted", false}}));
  EXPECT_EQ(call.callee->await("remote_video", off), video_on);
  EXPECT_EQ(call.caller->count("remote_audio"), 0u) << "the callee never muted";
  call.close();
}

// A temporary folder, removed with what it holds.
struct TempFolder {
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik-call-stats-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

// The statistics log's lines by peer number; a line that is not one whole
// JSON object fails the test.
std::map<int, std::vector<json>> stats_by_peer(const std::filesystem::path& file) {
  std::map<int, std::vector<json>> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    json parsed = json::parse(line, nullptr, false);
    EXPECT_TRUE(parsed.is_object()) << line;
    if (parsed.is_object()) out[parsed.value("peer", 0)].push_back(std::move(parsed));
  }
  return out;
}

// Whether a later line of the peer shows more sound and video received and
// decoded than its first line while connected.
bool stats_rise(const std::vector<json>& lines) {
  const auto first =
      std::ranges::find_if(lines, [](const json& l) { return l.value("state", "") == "connected"; });
  if (first == lines.end()) return false;
  const json& last = lines.back();
  for (const char* kind : {"audio", "video"})
    for (const char* count : {"packets_received", "bytes_received", "decoded"})
      if (last[kind].value(count, 0) <= (*first)[kind].value(count, 0)) return false;
  return true;
}

TEST_F(NativeCallMediaTest, StatisticsLogShowsBothPeersReceivingAndDecoding) {
  TempFolder folder;
  ASSERT_FALSE(folder.path.empty());
  const auto stats = folder.path / "stats.jsonl";
  EngineOptions options = loopback_test_sources();
  options.stats_path = stats.string();
  // Both engines append to one file, as two programs would.
  DirectCall call(options, options);
  ASSERT_NO_FATAL_FAILURE(connect_direct(call));

  const auto both_rise = [&] {
    const auto lines = stats_by_peer(stats);
    return lines.size() == 2 &&
           std::ranges::all_of(lines, [](const auto& peer) { return stats_rise(peer.second); });
  };
  ASSERT_TRUE(veltra::testing::run_until(both_rise, std::chrono::seconds(20))) << [&] {
    std::ifstream in(stats);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const auto& [number, lines] : stats_by_peer(stats)) {
    EXPECT_GT(number, 0);
    for (const json& line : lines) {
      EXPECT_EQ(line.value("kind", ""), "p2p") << line.dump();
      EXPECT_TRUE(line["at_ms"].is_number_integer()) << line.dump();
      EXPECT_TRUE(line["tick_latency_ms"].is_number_integer()) << line.dump();
      EXPECT_TRUE(line["audio"]["jitter_ms"].is_number()) << line.dump();
      EXPECT_TRUE(line["video"]["jitter_ms"].is_number()) << line.dump();
    }
  }

  // Closed peers write no more lines.
  call.close();
  const auto written = std::filesystem::file_size(stats);
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(1500));
  EXPECT_EQ(std::filesystem::file_size(stats), written);
}

TEST_F(NativeCallMediaTest, UnopenableStatisticsPathLeavesTheCallWorking) {
  veltra::testing::LogCapture log(veltra::log::logger("calls"));
  TempFolder folder;
  EngineOptions options = loopback_test_sources();
  options.stats_path = (folder.path / "missing" / "stats.jsonl").string();
  DirectCall call(options, loopback_test_sources());
  ASSERT_NO_FATAL_FAILURE(connect_direct(call));
  EXPECT_TRUE(veltra::testing::run_until([&] { return call.decoded(); }, std::chrono::seconds(20)));
  EXPECT_EQ(log.count_containing("call statistics: cannot open"), 1u) << log.text();
  call.close();
}

// The element a buffer pushed out of `pad` reaches, through bins' ghost pads;
// a reference, or null when the pad is not linked.
GstElement* element_fed_by(GstPad* pad) {
  GstPad* at = gst_pad_get_peer(pad);
  for (int steps = 0; at != nullptr && steps < 16; ++steps) {
    GstPad* next = nullptr;
    if (GST_IS_GHOST_PAD(at)) {
      next = gst_ghost_pad_get_target(GST_GHOST_PAD(at));  // into the bin
    } else if (GST_IS_PROXY_PAD(at)) {
      // A ghost source pad's inside: out of the bin, to what the ghost pad feeds.
      GstProxyPad* ghost = gst_proxy_pad_get_internal(GST_PROXY_PAD(at));
      next = ghost != nullptr ? gst_pad_get_peer(GST_PAD(ghost)) : nullptr;
      if (ghost != nullptr) gst_object_unref(ghost);
    } else {
      GstElement* element = gst_pad_get_parent_element(at);
      gst_object_unref(at);
      return element;
    }
    gst_object_unref(at);
    at = next;
  }
  if (at != nullptr) gst_object_unref(at);
  return nullptr;
}

// Where `element`'s output ends, following every source pad: for each sink
// element reached, its factory's name, with ":<channel>" for an inter sink.
void collect_ends(GstElement* element, std::vector<std::string>& ends, int depth = 0) {
  bool fed = false;
  GstIterator* pads = gst_element_iterate_src_pads(element);
  GValue item = G_VALUE_INIT;
  while (depth < 32 && gst_iterator_next(pads, &item) == GST_ITERATOR_OK) {
    if (GstElement* next = element_fed_by(GST_PAD(g_value_get_object(&item)))) {
      fed = true;
      collect_ends(next, ends, depth + 1);
      gst_object_unref(next);
    }
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(pads);
  if (fed) return;
  GstElementFactory* factory = gst_element_get_factory(element);
  std::string end = factory != nullptr ? GST_OBJECT_NAME(factory) : "?";
  if (g_object_class_find_property(G_OBJECT_GET_CLASS(element), "channel") != nullptr) {
    gchar* channel = nullptr;
    g_object_get(element, "channel", &channel, nullptr);
    end += ":" + std::string(channel != nullptr ? channel : "");
    g_free(channel);
  }
  ends.push_back(end);
}

// Where each decoded sound stream of a peer's pipeline ends (one entry per
// sink reached from each decoder's audio output).
std::vector<std::string> decoded_sound_ends(GstElement* pipeline) {
  std::vector<std::string> ends;
  GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(pipeline));
  GValue item = G_VALUE_INIT;
  while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
    auto* element = GST_ELEMENT(g_value_get_object(&item));
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory != nullptr && std::string_view(GST_OBJECT_NAME(factory)) == "decodebin") {
      GstIterator* pads = gst_element_iterate_src_pads(element);
      GValue pad = G_VALUE_INIT;
      while (gst_iterator_next(pads, &pad) == GST_ITERATOR_OK) {
        GstCaps* caps = gst_pad_get_current_caps(GST_PAD(g_value_get_object(&pad)));
        const bool sound =
            caps != nullptr &&
            std::string_view(gst_structure_get_name(gst_caps_get_structure(caps, 0))).starts_with("audio/");
        if (caps != nullptr) gst_caps_unref(caps);
        if (sound) {
          std::vector<std::string> reached;
          if (GstElement* next = element_fed_by(GST_PAD(g_value_get_object(&pad)))) {
            collect_ends(next, reached);
            gst_object_unref(next);
          }
          ends.push_back(reached.size() == 1 ? reached[0] : "unlinked or split");
        }
        g_value_reset(&pad);
      }
      g_value_unset(&pad);
      gst_iterator_free(pads);
    }
    g_value_reset(&item);
  }
  g_value_unset(&item);
  gst_iterator_free(elements);
  return ends;
}

GstPadProbeReturn count_loud(GstPad*, GstPadProbeInfo* info, gpointer data) {
  GstMapInfo map;
  GstBuffer* buffer = GST_PAD_PROBE_INFO_BUFFER(info);
  if (gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    for (gsize i = 0; i + 1 < map.size; i += 2) {
      std::int16_t sample = 0;
      std::memcpy(&sample, map.data + i, 2);
      if (std::abs(static_cast<int>(sample)) > 328) {  // 1 % of full scale
        static_cast<std::atomic<int>*>(data)->fetch_add(1);
        break;
      }
    }
    gst_buffer_unmap(buffer, &map);
  }
  return GST_PAD_PROBE_OK;
}

// Whether sound with something in it passes the engine's echo probe within
// a few seconds (the playout channel carries silence while nobody plays).
bool probe_hears_sound(const NativeCallMedia& media) {
  const auto& capture = media.capture();
  GstElement* holder = capture.playout_holder();
  if (holder == nullptr) return false;
  GstElement* probe = gst_bin_get_by_name(GST_BIN(holder), capture.echo_probe.c_str());
  if (probe == nullptr) return false;
  std::atomic<int> loud{0};
  GstPad* pad = gst_element_get_static_pad(probe, "src");
  const gulong id = gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, count_loud, &loud, nullptr);
  const bool heard = veltra::testing::run_until([&] { return loud >= 5; }, std::chrono::seconds(10));
  gst_pad_remove_probe(pad, id);
  gst_object_unref(pad);
  gst_object_unref(probe);
  return heard;
}

// Every stream a peer plays passes the echo canceller's probe: a callee that
// answers without a microphone (as a group call joins, muted) plays the
// caller's sound through it before its microphone starts and after.
TEST_F(NativeCallMediaTest, EveryPlayedStreamPassesTheEchoProbe) {
  EngineOptions playing = loopback_test_sources();
  playing.playout = true;
  playing.playout_sink = "fakesink sync=true";
  DirectCall call(playing, playing);
  ASSERT_NO_FATAL_FAILURE(connect_direct(call, /*callee_captures=*/false));
  auto& caller = call.caller;
  auto& callee = call.callee;
  ASSERT_TRUE(veltra::testing::run_until(
      [&] { return NativeCallMedia::counters(*callee->script).audio_buffers >= 25; },
      std::chrono::seconds(20)))
      << "the callee decodes the caller's sound";

  const std::string playout = "interaudiosink:" + call.callee_media.capture().playout_channel;
  EXPECT_EQ(decoded_sound_ends(NativeCallMedia::pipeline(*callee->script)), std::vector<std::string>{playout})
      << "before the microphone";
  EXPECT_TRUE(probe_hears_sound(call.callee_media)) << "before the microphone";

  // The microphone starts (the first unmute): the stream already decoded
  // still plays through the probe.
  callee->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", false}});
  callee->await("media_ready");
  EXPECT_EQ(decoded_sound_ends(NativeCallMedia::pipeline(*callee->script)), std::vector<std::string>{playout})
      << "after the microphone";
  EXPECT_TRUE(probe_hears_sound(call.callee_media)) << "after the microphone";

  // The peer gone, nothing plays on: the sink is let go.
  callee->send({{"cmd", "close"}});
  callee->await("closed");
  EXPECT_EQ(call.callee_media.capture().playout_holder(), nullptr);
  caller->send({{"cmd", "close"}});
  caller->await("closed");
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

// A fallback's carried-over tracks go into its own send-receive pair, after
// the receive slots: no third pair that the relay would not expect.
TEST_F(NativeCallMediaTest, FallbackTracksTakeTheOwnPair) {
  NativeCallMedia media(loopback_test_sources());
  auto direct = open(media, {"p2p", "[]", 1});
  direct->send({{"cmd", "getUserMedia"}, {"audio", true}, {"video", true}});
  direct->await("media_ready");
  direct->send({{"cmd", "detach"}});
  direct->await("closed");
  auto peer = open(media, {"sfufallback", "[]", 1});
  peer->send({{"cmd", "transplantTracks"}});
  const auto ready = peer->await("media_ready");
  EXPECT_TRUE(ready.value("audio", false) && ready.value("video", false)) << ready.dump();
  peer->send({{"cmd", "createOffer"}});
  const std::string sdp = peer->await("local_offer").value("sdp", "");
  // The track's own lines (its ssrc) may follow its first buffers; the m-lines do not.
  std::vector<std::string> directions;
  for (std::size_t at = sdp.find("\nm="); at != std::string::npos; at = sdp.find("\nm=", at + 1)) {
    const std::size_t end = sdp.find("\nm=", at + 1);
    const std::string section = sdp.substr(at, end == std::string::npos ? std::string::npos : end - at);
    directions.push_back(section.find("a=recvonly") != std::string::npos ? "recvonly" : "sendrecv");
  }
  EXPECT_EQ(directions, (std::vector<std::string>{"recvonly", "recvonly", "sendrecv", "sendrecv"})) << sdp;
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
