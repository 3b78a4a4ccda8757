#include "src/ui/call_webrtc_native/native_call_media.h"

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "src/media/gst_start/gst_ptr.h"
#include "src/media/gst_start/gst_start.h"
#include "src/ui/call_runtime/engine/call_peer_config.h"
#include "src/ui/call_webrtc_native/call_capture.h"
#include "src/ui/call_webrtc_native/call_frames.h"
#include "src/ui/call_webrtc_native/call_stats_log.h"
#include "src/ui/call_webrtc_native/frame_sink.h"
#include "src/ui/call_webrtc_native/ice_urls.h"
#include "src/ui/call_webrtc_native/remote_media_watch.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::call_webrtc_native {

namespace {

using nlohmann::json;

auto log() { return veltra::log::logger("calls"); }

constexpr int kProbeRounds = 3;
constexpr std::int64_t kProbeWaitMs = 2500;
constexpr std::int64_t kStatsPeriodMs = 1000;
constexpr double kVideoClockRate = 90000;
// How often a 1:1 peer looks whether the other side's media still arrive
// (MediaFlowWatch says after how many looks without growth they stopped).
constexpr std::int64_t kFlowCheckMs = 700;

// A command that failed: its text becomes "js_error".
struct CommandError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const char* connection_state_word(GstWebRTCPeerConnectionState state) {
  switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW:
      return "new";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
      return "connecting";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
      return "connected";
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED:
      return "disconnected";
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED:
      return "failed";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED:
      return "closed";
  }
  return "new";
}

// Waits for a webrtcbin promise (answered on its own thread) and takes the
// reply; a reply with an "error" throws its message.
GstStructure* await_promise(GstPromise* promise) {
  const auto owned = media::adopt_mini(promise);
  gst_promise_wait(promise);
  const GstStructure* reply = gst_promise_get_reply(promise);
  GstStructure* copy = reply != nullptr ? gst_structure_copy(reply) : nullptr;
  if (copy != nullptr && gst_structure_has_field(copy, "error")) {
    GError* found = nullptr;
    gst_structure_get(copy, "error", G_TYPE_ERROR, &found, nullptr);
    const veltra::GErrorPtr error(found);
    std::string message = error ? error->message : "operation failed";
    gst_structure_free(copy);
    throw CommandError(message);
  }
  return copy;
}

// Per-m-line mid and stream id of a description.
struct MediaLines {
  std::vector<std::string> mids;
  std::map<std::string, std::string> stream_by_mid;
};

MediaLines media_lines(const GstSDPMessage* sdp) {
  MediaLines out;
  for (guint i = 0; i < gst_sdp_message_medias_len(sdp); ++i) {
    const GstSDPMedia* media = gst_sdp_message_get_media(sdp, i);
    const char* mid = gst_sdp_media_get_attribute_val(media, "mid");
    out.mids.emplace_back(mid != nullptr ? mid : "");
    // "a=msid:<stream> <track>", or "a=ssrc:<n> msid:<stream> <track>" as webrtcbin writes it.
    std::string stream;
    if (const char* msid = gst_sdp_media_get_attribute_val(media, "msid")) stream = msid;
    for (guint a = 0; stream.empty() && a < gst_sdp_media_attributes_len(media); ++a) {
      const GstSDPAttribute* attribute = gst_sdp_media_get_attribute(media, a);
      if (attribute->key == nullptr || attribute->value == nullptr ||
          std::string_view(attribute->key) != "ssrc")
        continue;
      const std::string_view value(attribute->value);
      if (const auto at = value.find(" msid:"); at != std::string_view::npos) stream = value.substr(at + 6);
    }
    stream = stream.substr(0, stream.find(' '));
    if (mid != nullptr && !stream.empty() && stream != "-") out.stream_by_mid[mid] = stream;
  }
  return out;
}

// The remote descriptions' stream ids by mid, read by the streaming threads.
struct RemoteStreams {
  std::mutex mutex;
  std::map<std::string, std::string> stream_by_mid;
};

// What webrtcbin's statistics say of one kind of media.
struct RtpFlow {
  bool inbound = false;  // an inbound RTP statistic exists
  std::uint64_t packets_received = 0;
  std::uint64_t bytes_received = 0;
  double jitter_s = 0;  // the largest of the inbound streams'
  std::uint64_t bytes_sent = 0;
};
struct RtpStats {
  RtpFlow audio;
  RtpFlow video;
};

// A numeric statistic as `T`, whatever number type webrtcbin gave it; a
// missing or other field reads 0.
template <typename T>
T stat_field(const GstStructure* entry, const char* field) {
  const GValue* value = gst_structure_get_value(entry, field);
  if (value == nullptr) return T{};
  GValue number = G_VALUE_INIT;
  g_value_init(&number, std::is_same_v<T, double> ? G_TYPE_DOUBLE : G_TYPE_UINT64);
  T out{};
  if (g_value_type_transformable(G_VALUE_TYPE(value), G_VALUE_TYPE(&number)) &&
      g_value_transform(value, &number)) {
    if constexpr (std::is_same_v<T, double>)
      out = g_value_get_double(&number);
    else
      out = g_value_get_uint64(&number);
  }
  g_value_unset(&number);
  return out;
}

struct Counters {
  std::atomic<std::uint64_t> audio_buffers{0};
  std::atomic<std::uint64_t> loud_audio_buffers{0};
  std::atomic<std::uint64_t> audible_audio_buffers{0};
  std::atomic<std::uint64_t> video_frames{0};
};

}  // namespace

class NativePeer final : public veltra::ScriptEvaluator {
 public:
  NativePeer(veltra::CallPeerConfig config, EngineOptions options,
             std::shared_ptr<NativeCallMedia::Capture> capture, std::shared_ptr<CallStatsFile> stats_file)
      : ScriptEvaluator(std::make_shared<veltra::ScriptChannel>()),
        config_(std::move(config)),
        options_(std::move(options)),
        capture_(std::move(capture)),
        stats_file_(std::move(stats_file)),
        counters_(std::make_shared<Counters>()) {}
  ~NativePeer() override { teardown(); }

  // Builds the pipeline; `self` is this peer.
  void start(const std::shared_ptr<NativePeer>& self);

  veltra::EvalResult<void> send(const json& value) override {
    if (ended_) return std::unexpected(veltra::EvalError{"evaluator gone"});
    veltra::post_to_main([weak = std::weak_ptr<NativePeer>(self_), value] {
      if (auto peer = weak.lock()) peer->handle(value);
    });
    return {};
  }

  PeerCounters counters() const {
    return {counters_->audio_buffers.load(), counters_->video_frames.load(),
            counters_->loud_audio_buffers.load()};
  }

 private:
  using Weak = std::weak_ptr<NativePeer>;

  void post(json event) {
    if (!ended_) channel().push(std::move(event));
  }
  // From any thread: the event reaches the channel on the main loop.
  static void post_from(const Weak& weak, json event) {
    veltra::post_to_main([weak, event = std::move(event)]() mutable {
      if (auto peer = weak.lock()) peer->post(std::move(event));
    });
  }

  void handle(const json& command);
  void run(const std::string& cmd, const json& command);
  void get_user_media(bool audio, bool video);
  void attach_local_tracks();
  // A new send pad of webrtcbin (a transceiver of its own) for a local track.
  GstPad* request_send_pad(bool audio);
  void describe(bool offer);
  void set_remote(const json& command);
  void add_candidate(const json& command);
  void reacquire_audio();
  void set_track_enabled(const json& command);
  void start_probe(std::string reason);
  RtpStats raw_rtp_stats();
  RtpStats rtp_stats();
  void start_stats_log();
  void start_flow_watch();
  void write_stats_line(int number, std::int64_t tick_latency_ms);
  void teardown();

  static void on_ice_candidate(GstElement*, guint mline, gchar* candidate, gpointer data);
  static void on_connection_state(GstElement* webrtc, GParamSpec*, gpointer data);
  static void on_pad_added(GstElement* webrtc, GstPad* pad, gpointer data);
  static void on_decoded_pad(GstElement* decodebin, GstPad* pad, gpointer data);

  veltra::CallPeerConfig config_;
  EngineOptions options_;
  std::shared_ptr<NativeCallMedia::Capture> capture_;
  std::shared_ptr<CallStatsFile> stats_file_;  // none: no statistics log
  std::shared_ptr<Counters> counters_;
  std::shared_ptr<RemoteStreams> remote_streams_ = std::make_shared<RemoteStreams>();
  std::set<std::string> bound_frames_;  // element ids this peer's streams draw on
  std::shared_ptr<NativePeer> self_;    // released at teardown
  GstElement* pipeline_ = nullptr;
  GstElement* webrtc_ = nullptr;
  GstElement* audio_bin_ = nullptr;  // the local tracks sent, while attached
  GstElement* video_bin_ = nullptr;
  // A relay peer's own send pair, requested with the receive slots so it
  // follows them; the local tracks link into these pads when they come.
  GstPad* own_sinks_[2] = {nullptr, nullptr};  // audio, video
  std::set<std::int64_t> seen_seqs_;
  MediaLines local_lines_;
  MediaLines remote_lines_;
  std::string connection_state_ = "new";
  std::uint64_t probe_run_ = 0;
  bool ended_ = false;
  bool playing_out_ = false;       // counted among the capture's players
  veltra::TaskScope stats_scope_;  // the statistics log's timer, ended at teardown
  RunningTotals audio_totals_;     // what rtp_stats() reports, never falling
  RunningTotals video_totals_;

  friend class NativeCallMedia;
};

namespace {

// The handlers' data: the peer, weakly, freed with the handler.
gpointer weak_box(const std::weak_ptr<NativePeer>& peer) { return new std::weak_ptr<NativePeer>(peer); }
void free_weak_box(gpointer data, GClosure*) { delete static_cast<std::weak_ptr<NativePeer>*>(data); }
const std::weak_ptr<NativePeer>& unbox(gpointer data) {
  return *static_cast<std::weak_ptr<NativePeer>*>(data);
}

const char* rtp_caps_text(bool audio) {
  return audio ? "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000"
               : "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000";
}
GstCaps* rtp_caps(bool audio) { return gst_caps_from_string(rtp_caps_text(audio)); }

// Where a decoded stream's buffers are counted, and the element its frames
// are drawn on.
struct DecodeTarget {
  std::shared_ptr<Counters> counters;
  bool playout = true;
  std::string element_id;
  // Received sound goes to the capture's playout channel, so the echo
  // canceller hears it.
  std::shared_ptr<NativeCallMedia::Capture> capture;
};
void free_decode_target(gpointer data, GClosure*) { delete static_cast<DecodeTarget*>(data); }
struct PadAddedBox {
  std::weak_ptr<NativePeer> peer;
  DecodeTarget target;
  std::shared_ptr<RemoteStreams> streams;
  bool relay = false;  // frames go to each stream's own tile
};
void free_pad_added_box(gpointer data, GClosure*) { delete static_cast<PadAddedBox*>(data); }
struct CountTarget {
  std::shared_ptr<Counters> counters;
  bool audio = true;
};
// The largest magnitude of decoded 16-bit or float samples, as a share of
// full scale; 0 for any other format.
float peak_level(GstPad* pad, GstBuffer* buffer) {
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps == nullptr) return 0;
  const gchar* format = gst_structure_get_string(gst_caps_get_structure(caps, 0), "format");
  const std::string_view kind = format != nullptr ? format : "";
  float peak = 0;
  GstMapInfo map;
  if ((kind == "S16LE" || kind == "F32LE") && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    if (kind == "S16LE") {
      for (gsize i = 0; i + 1 < map.size; i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, map.data + i, 2);
        peak = std::max(peak, std::abs(static_cast<float>(sample)) / 32768.0F);
      }
    } else {
      for (gsize i = 0; i + 3 < map.size; i += 4) {
        float sample = 0;
        std::memcpy(&sample, map.data + i, 4);
        peak = std::max(peak, std::abs(sample));
      }
    }
    gst_buffer_unmap(buffer, &map);
  }
  gst_caps_unref(caps);
  return peak;
}

// Sound: 1% of full scale; audible: anything beyond ±1 LSB of 16 bits, which
// a muted sender's digital silence never reaches.
constexpr float kLoudLevel = 0.01F;
constexpr float kAudibleLevel = 1.5F / 32768.0F;

GstPadProbeReturn count_buffer(GstPad* pad, GstPadProbeInfo* info, gpointer data) {
  const auto* target = static_cast<CountTarget*>(data);
  (target->audio ? target->counters->audio_buffers : target->counters->video_frames)
      .fetch_add(1, std::memory_order_relaxed);
  if (!target->audio) return GST_PAD_PROBE_OK;
  const float peak = peak_level(pad, GST_PAD_PROBE_INFO_BUFFER(info));
  if (peak >= kLoudLevel) target->counters->loud_audio_buffers.fetch_add(1, std::memory_order_relaxed);
  if (peak >= kAudibleLevel) target->counters->audible_audio_buffers.fetch_add(1, std::memory_order_relaxed);
  return GST_PAD_PROBE_OK;
}
void free_count_target(gpointer data) { delete static_cast<CountTarget*>(data); }

// One mixer per peer pipeline takes every received sound to the capture's
// playout channel (an inter channel carries one writer); made at the first
// stream. A reference for the caller; null when it cannot be made.
GstElement* playout_mixer(GstElement* pipeline, const std::string& channel) {
  static std::mutex making;
  const std::lock_guard lock(making);
  GstElement* mixer = gst_bin_get_by_name(GST_BIN(pipeline), "playout-mix");
  if (mixer == nullptr) {
    const std::string description = fmt::format(
        "audiomixer name=playout-mix ! audioconvert ! audioresample ! interaudiosink channel={}", channel);
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), FALSE, nullptr);
    if (bin != nullptr) {
      gst_bin_add(GST_BIN(pipeline), bin);
      gst_element_sync_state_with_parent(bin);
      mixer = gst_bin_get_by_name(GST_BIN(pipeline), "playout-mix");
    }
  }
  gst_object_unref(pipeline);
  return mixer;
}

}  // namespace

void NativePeer::start(const std::shared_ptr<NativePeer>& self) {
  self_ = self;
  pipeline_ = gst_pipeline_new(nullptr);
  webrtc_ = gst_element_factory_make("webrtcbin", nullptr);
  if (webrtc_ == nullptr) {
    log()->error("[native-webrtc] webrtcbin is not installed");
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    return;
  }
  gst_bin_add(GST_BIN(pipeline_), webrtc_);
  gst_util_set_object_arg(G_OBJECT(webrtc_), "bundle-policy", "max-bundle");
  const auto servers = native_ice_servers(config_.ice_servers);
  if (servers.stun) g_object_set(webrtc_, "stun-server", servers.stun->c_str(), nullptr);
  for (const auto& turn : servers.turn) {
    gboolean added = FALSE;
    g_signal_emit_by_name(webrtc_, "add-turn-server", turn.c_str(), &added);
  }
  for (const auto& skipped : servers.skipped) log()->warn("[native-webrtc] ICE server skipped: {}", skipped);
  if (!options_.ice_local_addresses.empty()) {
    GstWebRTCICE* ice = nullptr;
    g_object_get(webrtc_, "ice-agent", &ice, nullptr);
    for (const auto& address : options_.ice_local_addresses) {
      gboolean added = FALSE;
      if (ice != nullptr) g_signal_emit_by_name(ice, "add-local-ip-address", address.c_str(), &added);
    }
    if (ice != nullptr) gst_object_unref(ice);
  }
  const Weak weak = self;
  g_signal_connect_data(webrtc_, "on-ice-candidate", G_CALLBACK(on_ice_candidate), weak_box(weak),
                        free_weak_box, GConnectFlags{});
  g_signal_connect_data(webrtc_, "notify::connection-state", G_CALLBACK(on_connection_state), weak_box(weak),
                        free_weak_box, GConnectFlags{});
  g_signal_connect_data(webrtc_, "pad-added", G_CALLBACK(on_pad_added),
                        new PadAddedBox{weak,
                                        {counters_, options_.playout, "app-remote-video", capture_},
                                        remote_streams_,
                                        config_.kind == "sfu"},
                        free_pad_added_box, GConnectFlags{});
  if (config_.kind == "sfu" || config_.kind == "sfufallback") {
    // The others' streams first, then this client's own send slots.
    const auto add = [&](GstWebRTCRTPTransceiverDirection direction, bool audio) {
      GstCaps* caps = rtp_caps(audio);
      GstWebRTCRTPTransceiver* transceiver = nullptr;
      g_signal_emit_by_name(webrtc_, "add-transceiver", direction, caps, &transceiver);
      gst_caps_unref(caps);
      if (transceiver != nullptr) gst_object_unref(transceiver);
    };
    for (int i = 0; i < config_.max_others; ++i) {
      add(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, true);
      add(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, false);
    }
    // webrtcbin gives a requested pad a transceiver of its own: the pads
    // are the send pair, so media that comes later needs no new m-line.
    own_sinks_[0] = request_send_pad(true);
    own_sinks_[1] = request_send_pad(false);
  }
  if (options_.playout) {
    capture_->begin_playout();
    playing_out_ = true;
  }
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
  start_stats_log();
  start_flow_watch();
}

void NativePeer::handle(const json& command) {
  if (ended_ || !command.is_object()) return;
  const auto cmd = command.find("cmd");
  if (cmd == command.end() || !cmd->is_string()) return;
  std::optional<json> seq;
  if (const auto it = command.find("seq"); it != command.end() && it->is_number()) {
    seq = *it;
    if (!seen_seqs_.insert(it->get<std::int64_t>()).second) {
      post({{"t", "ack"}, {"seq", *seq}});
      return;
    }
  }
  const std::string name = cmd->get<std::string>();
  try {
    if (pipeline_ == nullptr && name != "close" && name != "detach")
      throw CommandError("peer connection unavailable");
    run(name, command);
  } catch (const std::exception& error) {
    post({{"t", "js_error"}, {"message", error.what()}});
  }
  if (seq) post({{"t", "ack"}, {"seq", *seq}});
  if (name == "detach" || name == "close") {
    if (name == "close") capture_->stop();
    post({{"t", "closed"}});
    teardown();
  }
}

void NativePeer::run(const std::string& cmd, const json& command) {
  const auto flag = [&](const char* field) {
    const auto it = command.find(field);
    return it != command.end() && it->is_boolean() && it->get<bool>();
  };
  if (cmd == "getUserMedia") {
    get_user_media(flag("audio"), flag("video"));
  } else if (cmd == "createOffer") {
    describe(true);
  } else if (cmd == "createAnswer") {
    describe(false);
  } else if (cmd == "setRemoteDescription") {
    set_remote(command);
  } else if (cmd == "addIceCandidate") {
    add_candidate(command);
  } else if (cmd == "audioSessionActivated") {
    if (connection_state_ == "connected") start_probe("session_activated");
  } else if (cmd == "reacquireAudio") {
    reacquire_audio();
  } else if (cmd == "transplantTracks") {
    attach_local_tracks();
    post({{"t", "media_ready"}, {"audio", audio_bin_ != nullptr}, {"video", video_bin_ != nullptr}});
  } else if (cmd == "setTrackEnabled") {
    set_track_enabled(command);
  } else if (cmd != "detach" && cmd != "close") {
    throw CommandError(fmt::format("unknown command {}", cmd));
  }
}

void NativePeer::get_user_media(bool audio, bool video) {
  if (auto error = capture_->start(audio, video)) {
    post({{"t", "getusermedia_error"}, {"name", error->name}, {"message", error->message}});
    return;
  }
  // New tracks send, whatever an earlier call turned off.
  capture_->audio_enabled = true;
  capture_->video_enabled = true;
  attach_local_tracks();
  post({{"t", "media_ready"}, {"audio", capture_->audio()}, {"video", capture_->video()}});
}

void NativePeer::attach_local_tracks() {
  const auto attach = [&](bool audio) -> GstElement* {
    const std::string description =
        audio ? fmt::format(
                    "interaudiosrc channel={} ! audioconvert ! audioresample ! volume name=gate mute={} ! "
                    "opusenc frame-size=20 ! rtpopuspay pt=111 ! {}",
                    capture_->audio_channel, capture_->audio_enabled ? "false" : "true", rtp_caps_text(true))
              : fmt::format(
                    "intervideosrc channel={} ! video/x-raw,framerate={}/1 ! valve name=gate drop={} ! "
                    "videoconvert ! queue ! "
                    "vp8enc deadline=1 target-bitrate=150000 keyframe-max-dist=30 ! rtpvp8pay pt=96 ! {}",
                    capture_->video_channel, kCaptureFrameRate, capture_->video_enabled ? "false" : "true",
                    rtp_caps_text(false));
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
    if (bin == nullptr) return nullptr;
    gst_bin_add(GST_BIN(pipeline_), bin);
    GstPad* sink = std::exchange(own_sinks_[audio ? 0 : 1], nullptr);
    if (sink == nullptr) sink = request_send_pad(audio);
    GstPad* source = gst_element_get_static_pad(bin, "src");
    const bool linked = sink != nullptr && gst_pad_link(source, sink) == GST_PAD_LINK_OK;
    gst_object_unref(source);
    if (sink != nullptr) gst_object_unref(sink);
    if (!linked) {
      gst_bin_remove(GST_BIN(pipeline_), bin);
      log()->warn("[native-webrtc] could not link the local {} track", audio ? "audio" : "video");
      return nullptr;
    }
    gst_element_sync_state_with_parent(bin);
    return bin;
  };
  if (capture_->audio() && audio_bin_ == nullptr) audio_bin_ = attach(true);
  if (capture_->video() && video_bin_ == nullptr) video_bin_ = attach(false);
}

GstPad* NativePeer::request_send_pad(bool audio) {
  GstCaps* caps = rtp_caps(audio);
  GstPadTemplate* templ = gst_element_get_pad_template(webrtc_, "sink_%u");
  GstPad* sink = gst_element_request_pad(webrtc_, templ, nullptr, caps);
  if (sink != nullptr && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "msid") != nullptr) {
    // Both tracks of the local stream under its one id, as a browser sends them.
    g_object_set(sink, "msid", capture_->stream_id.c_str(), nullptr);
  }
  if (sink != nullptr) {
    // The offer describes the track before its first buffer reaches the pad.
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(sink, "transceiver", &transceiver, nullptr);
    if (transceiver != nullptr) {
      g_object_set(transceiver, "codec-preferences", caps, nullptr);
      gst_object_unref(transceiver);
    }
  }
  gst_caps_unref(caps);
  return sink;
}

void NativePeer::describe(bool offer) {
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc_, offer ? "create-offer" : "create-answer", nullptr, promise);
  GstStructure* reply = await_promise(promise);
  GstWebRTCSessionDescription* description = nullptr;
  if (reply != nullptr)
    gst_structure_get(reply, offer ? "offer" : "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description,
                      nullptr);
  if (reply != nullptr) gst_structure_free(reply);
  if (description == nullptr) throw CommandError(offer ? "createOffer failed" : "createAnswer failed");
  GstPromise* set = gst_promise_new();
  g_signal_emit_by_name(webrtc_, "set-local-description", description, set);
  try {
    if (GstStructure* done = await_promise(set)) gst_structure_free(done);
  } catch (...) {
    gst_webrtc_session_description_free(description);
    throw;
  }
  std::string text = veltra::take_string(gst_sdp_message_as_text(description->sdp));
  local_lines_ = media_lines(description->sdp);
  gst_webrtc_session_description_free(description);
  post({{"t", offer ? "local_offer" : "local_answer"}, {"sdp", std::move(text)}});
}

void NativePeer::set_remote(const json& command) {
  const std::string type = command.value("sdpType", std::string());
  const auto sdp_field = command.find("sdp");
  if (type != "offer" && type != "answer") throw CommandError("Invalid sdpType");
  if (sdp_field == command.end() || !sdp_field->is_string()) throw CommandError("Invalid SDP");
  GstSDPMessage* sdp = nullptr;
  gst_sdp_message_new(&sdp);
  const std::string text = sdp_field->get<std::string>();
  if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(text.data()),
                                   static_cast<guint>(text.size()), sdp) != GST_SDP_OK ||
      gst_sdp_message_medias_len(sdp) == 0 || gst_sdp_message_get_version(sdp) == nullptr) {
    gst_sdp_message_free(sdp);
    throw CommandError("Failed to parse SessionDescription: invalid SDP");
  }
  remote_lines_ = media_lines(sdp);
  {
    const std::lock_guard lock(remote_streams_->mutex);
    remote_streams_->stream_by_mid = remote_lines_.stream_by_mid;
  }
  GstWebRTCSessionDescription* description = gst_webrtc_session_description_new(
      type == "offer" ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, sdp);
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc_, "set-remote-description", description, promise);
  gst_webrtc_session_description_free(description);
  if (GstStructure* done = await_promise(promise)) gst_structure_free(done);
}

void NativePeer::add_candidate(const json& command) {
  const auto candidate = command.find("candidate");
  if (candidate == command.end() || !candidate->is_string() || candidate->get<std::string>().empty()) return;
  guint mline = 0;
  if (const auto index = command.find("sdpMLineIndex");
      index != command.end() && index->is_number_unsigned()) {
    mline = index->get<guint>();
  } else if (const auto mid = command.find("sdpMid"); mid != command.end() && mid->is_string()) {
    const auto& mids = remote_lines_.mids;
    const auto at = std::find(mids.begin(), mids.end(), mid->get<std::string>());
    if (at == mids.end()) return;
    mline = static_cast<guint>(at - mids.begin());
  }
  // A late or unusable candidate is dropped: it must not end the call.
  g_signal_emit_by_name(webrtc_, "add-ice-candidate", mline, candidate->get<std::string>().c_str());
}

void NativePeer::reacquire_audio() {
  if (audio_bin_ == nullptr) {
    post({{"t", "audio_reacquired"}, {"ok", false}, {"why", "no audio sender"}});
    return;
  }
  if (auto error = capture_->restart_audio()) {
    post({{"t", "audio_reacquired"}, {"ok", false}, {"why", error->name}});
    return;
  }
  post({{"t", "audio_reacquired"}, {"ok", true}});
  start_probe("reacquire");
}

void NativePeer::set_track_enabled(const json& command) {
  const std::string kind = command.value("kind", std::string());
  const auto enabled = command.find("enabled");
  if ((kind != "audio" && kind != "video") || enabled == command.end() || !enabled->is_boolean())
    throw CommandError("setTrackEnabled needs a kind and enabled");
  const bool on = enabled->get<bool>();
  (kind == "audio" ? capture_->audio_enabled : capture_->video_enabled) = on;
  GstElement* bin = kind == "audio" ? audio_bin_ : video_bin_;
  if (bin == nullptr) return;
  if (GstElement* gate = gst_bin_get_by_name(GST_BIN(bin), "gate")) {
    g_object_set(gate, kind == "audio" ? "mute" : "drop", on ? FALSE : TRUE, nullptr);
    gst_object_unref(gate);
  }
}

// Reads webrtcbin's statistics once: the inbound and outbound RTP entries
// summed per kind. Over one bundled transport webrtcbin (1.22) gives every
// entry the "kind" and "codec-id" of one transceiver, so the kind comes from
// the RTP source's clock rate (video runs at 90 kHz, Opus at 48 kHz), and
// from "kind" only while no clock rate is known. A failing read or a missing
// field counts as zero.
RtpStats NativePeer::raw_rtp_stats() {
  RtpStats out;
  if (webrtc_ == nullptr) return out;
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc_, "get-stats", nullptr, promise);
  GstStructure* stats = nullptr;
  try {
    stats = await_promise(promise);
  } catch (const CommandError&) {
    return out;
  }
  if (stats == nullptr) return out;
  for (int i = 0; i < gst_structure_n_fields(stats); ++i) {
    const GValue* value = gst_structure_get_value(stats, gst_structure_nth_field_name(stats, i));
    if (G_VALUE_TYPE(value) != GST_TYPE_STRUCTURE) continue;
    const GstStructure* entry = gst_value_get_structure(value);
    GstWebRTCStatsType type{};
    if (!gst_structure_get(entry, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr) ||
        (type != GST_WEBRTC_STATS_INBOUND_RTP && type != GST_WEBRTC_STATS_OUTBOUND_RTP))
      continue;
    const GValue* source = gst_structure_get_value(entry, "gst-rtpsource-stats");
    const double clock_rate = source != nullptr && G_VALUE_TYPE(source) == GST_TYPE_STRUCTURE
                                  ? stat_field<double>(gst_value_get_structure(source), "clock-rate")
                                  : 0;
    const char* kind = gst_structure_get_string(entry, "kind");
    RtpFlow* flow = nullptr;
    if (clock_rate > 0) {
      flow = clock_rate == kVideoClockRate ? &out.video : &out.audio;
    } else if (kind != nullptr && (std::string_view(kind) == "audio" || std::string_view(kind) == "video")) {
      flow = std::string_view(kind) == "audio" ? &out.audio : &out.video;
    } else {
      continue;
    }
    if (type == GST_WEBRTC_STATS_INBOUND_RTP) {
      flow->inbound = true;
      flow->packets_received += stat_field<std::uint64_t>(entry, "packets-received");
      flow->bytes_received += stat_field<std::uint64_t>(entry, "bytes-received");
      flow->jitter_s = std::max(flow->jitter_s, stat_field<double>(entry, "jitter"));
    } else {
      flow->bytes_sent += stat_field<std::uint64_t>(entry, "bytes-sent");
    }
  }
  gst_structure_free(stats);
  return out;
}

// The received packets and bytes as totals since the peer opened: a stream
// left out of a reading, or counting again with a new source, never makes
// them fall (RunningTotals).
RtpStats NativePeer::rtp_stats() {
  RtpStats out = raw_rtp_stats();
  const auto fold = [](RunningTotals& totals, RtpFlow& flow) {
    const ReceivedMedia held = totals.add({flow.packets_received, flow.bytes_received, 0, 0, 0});
    flow.packets_received = held.packets_received;
    flow.bytes_received = held.bytes_received;
  };
  fold(audio_totals_, out.audio);
  fold(video_totals_, out.video);
  return out;
}

void NativePeer::start_stats_log() {
  if (stats_file_ == nullptr) return;
  stats_scope_.spawn([weak = Weak(self_), number = next_call_stats_peer()]() -> veltra::Task<void> {
    std::int64_t due = veltra::monotonic_ms() + kStatsPeriodMs;
    for (;;) {
      co_await veltra::sleep(due - veltra::monotonic_ms());
      const std::int64_t now = veltra::monotonic_ms();
      auto peer = weak.lock();
      if (!peer || peer->ended_) co_return;
      peer->write_stats_line(number, now - due);
      // A tick woken more than a period late is not made up for.
      due = std::max(due + kStatsPeriodMs, now + 1);
    }
  });
}

// A 1:1 peer tells when the other side's media start to arrive, and when
// they stop after that: {"t": "media_flow", "flowing": bool}, from the RTP
// bytes and the decoded sound and frames (MediaFlowWatch).
// Its picture the same way while the sound goes on (a camera turned off
// sends no video): {"t": "remote_video", "on": bool}; and its microphone,
// muted while its sound is digital silence: {"t": "remote_audio", "muted": bool}.
void NativePeer::start_flow_watch() {
  if (config_.kind != "p2p" && config_.kind != "sfufallback") return;
  stats_scope_.spawn([weak = Weak(self_)]() -> veltra::Task<void> {
    MediaFlowWatch flow;
    VideoFlowWatch video;
    MuteWatch mute;
    for (;;) {
      co_await veltra::sleep(kFlowCheckMs);
      auto peer = weak.lock();
      if (!peer || peer->ended_) co_return;
      const RtpStats rtp = peer->rtp_stats();
      if (const auto on =
              video.reading(peer->counters_->video_frames.load(), peer->counters_->audio_buffers.load()))
        peer->post({{"t", "remote_video"}, {"on", *on}});
      if (const auto muted = mute.reading(peer->counters_->audio_buffers.load(),
                                          peer->counters_->audible_audio_buffers.load()))
        peer->post({{"t", "remote_audio"}, {"muted", *muted}});
      if (const auto flowing =
              flow.reading(rtp.audio.bytes_received + rtp.video.bytes_received,
                           peer->counters_->audio_buffers.load() + peer->counters_->video_frames.load()))
        peer->post({{"t", "media_flow"}, {"flowing", *flowing}});
    }
  });
}

void NativePeer::write_stats_line(int number, std::int64_t tick_latency_ms) {
  const RtpStats rtp = rtp_stats();
  const auto received = [](const RtpFlow& flow, std::uint64_t decoded) {
    return ReceivedMedia{flow.packets_received, flow.bytes_received, decoded, flow.jitter_s * 1000};
  };
  ReceivedMedia audio = received(rtp.audio, counters_->audio_buffers.load());
  audio.loud = counters_->loud_audio_buffers.load();
  stats_file_->append(
      call_stats_line({veltra::wall_clock_unix_ms(), number, config_.kind, connection_state_, audio,
                       received(rtp.video, counters_->video_frames.load()), tick_latency_ms}));
}

void NativePeer::start_probe(std::string reason) {
  // A group call joins muted and is never probed.
  if (config_.kind != "p2p" && config_.kind != "sfufallback") return;
  const std::uint64_t run = ++probe_run_;
  veltra::spawn_detached([](Weak weak, std::uint64_t run, std::string reason) -> veltra::Task<void> {
    bool in_ok = false;
    bool out_ok = false;
    for (int round = 0; round < kProbeRounds; ++round) {
      RtpFlow before;
      if (auto peer = weak.lock())
        before = peer->rtp_stats().audio;
      else
        co_return;
      co_await veltra::sleep(kProbeWaitMs);
      auto peer = weak.lock();
      if (!peer || peer->ended_ || peer->probe_run_ != run || peer->connection_state_ != "connected")
        co_return;
      const RtpFlow after = peer->rtp_stats().audio;
      const bool sending = peer->audio_bin_ != nullptr && peer->capture_->audio_enabled;
      in_ok = !after.inbound || after.bytes_received > before.bytes_received;
      out_ok = !sending || after.bytes_sent > before.bytes_sent;
      if (in_ok && out_ok) {
        peer->post({{"t", "audio_flow"},
                    {"ok", true},
                    {"reason", reason},
                    {"inDelta", after.bytes_received - before.bytes_received},
                    {"outDelta", after.bytes_sent - before.bytes_sent}});
        co_return;
      }
    }
    if (auto peer = weak.lock())
      peer->post(
          {{"t", "audio_flow"}, {"ok", false}, {"reason", reason}, {"inOk", in_ok}, {"outOk", out_ok}});
  }(self_, run, std::move(reason)));
}

void NativePeer::teardown() {
  ended_ = true;
  stats_scope_.cancel_all();
  for (GstPad*& sink : own_sinks_) {
    if (sink != nullptr) gst_object_unref(std::exchange(sink, nullptr));
  }
  if (pipeline_ != nullptr) {
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    webrtc_ = nullptr;
    audio_bin_ = video_bin_ = nullptr;
  }
  for (const auto& element_id : std::exchange(bound_frames_, {})) {
    call_frame_store().forget(element_id);
    unbind_call_frames(element_id);
  }
  if (std::exchange(playing_out_, false)) capture_->end_playout();
  channel().close();
  self_.reset();
}

void NativePeer::on_ice_candidate(GstElement*, guint mline, gchar* candidate, gpointer data) {
  const std::string text = candidate != nullptr ? candidate : "";
  const Weak weak = unbox(data);
  veltra::post_to_main([weak, mline, text] {
    auto peer = weak.lock();
    if (!peer || text.empty()) return;
    const auto& mids = peer->local_lines_.mids;
    json mid = mline < mids.size() && !mids[mline].empty() ? json(mids[mline]) : json(nullptr);
    peer->post({{"t", "ice_candidate"}, {"candidate", text}, {"sdpMid", mid}, {"sdpMLineIndex", mline}});
  });
}

void NativePeer::on_connection_state(GstElement* webrtc, GParamSpec*, gpointer data) {
  GstWebRTCPeerConnectionState state{};
  g_object_get(webrtc, "connection-state", &state, nullptr);
  const std::string word = connection_state_word(state);
  const Weak weak = unbox(data);
  veltra::post_to_main([weak, word] {
    auto peer = weak.lock();
    if (!peer || peer->ended_ || peer->connection_state_ == word) return;
    peer->connection_state_ = word;
    peer->post({{"t", "connection_state"}, {"state", word}});
    if (word == "connected") peer->start_probe("connect");
  });
}

void NativePeer::on_pad_added(GstElement* webrtc, GstPad* pad, gpointer data) {
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  auto caps = media::adopt_mini(gst_pad_get_current_caps(pad));
  if (!caps) caps = media::adopt_mini(gst_pad_query_caps(pad, nullptr));
  const char* media = caps && gst_caps_get_size(caps.get()) > 0
                          ? gst_structure_get_string(gst_caps_get_structure(caps.get(), 0), "media")
                          : nullptr;
  const std::string kind = media != nullptr ? media : "";
  caps.reset();
  std::string mid;
  GstWebRTCRTPTransceiver* found = nullptr;
  g_object_get(pad, "transceiver", &found, nullptr);
  if (const auto transceiver = veltra::adopt(found)) {
    gchar* text = nullptr;
    g_object_get(transceiver.get(), "mid", &text, nullptr);
    mid = veltra::take_string(text);
  }
  // No reference to the peer is taken on this thread: the last one must be
  // dropped on the main thread, which stops the pipeline.
  const auto& box = *static_cast<PadAddedBox*>(data);
  const Weak weak = box.peer;
  DecodeTarget target = box.target;
  if (box.relay) {
    const std::lock_guard lock(box.streams->mutex);
    const auto stream = box.streams->stream_by_mid.find(mid);
    target.element_id = stream != box.streams->stream_by_mid.end() ? call_engine::call_tile_id(stream->second)
                                                                   : std::string();
  }
  const std::string element_id = kind == "video" ? target.element_id : std::string();
  GstElement* decodebin = gst_element_factory_make("decodebin", nullptr);
  g_signal_connect_data(decodebin, "pad-added", G_CALLBACK(on_decoded_pad),
                        new DecodeTarget(std::move(target)), free_decode_target, GConnectFlags{});
  GstElement* pipeline = GST_ELEMENT(gst_element_get_parent(webrtc));
  gst_bin_add(GST_BIN(pipeline), decodebin);
  gst_element_sync_state_with_parent(decodebin);
  GstPad* sink = gst_element_get_static_pad(decodebin, "sink");
  gst_pad_link(pad, sink);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  veltra::post_to_main([weak, kind, mid, element_id] {
    auto peer = weak.lock();
    if (!peer || peer->ended_) return;
    if (!element_id.empty() && peer->bound_frames_.insert(element_id).second) bind_call_frames(element_id);
    const auto stream = peer->remote_lines_.stream_by_mid.find(mid);
    if (stream == peer->remote_lines_.stream_by_mid.end()) return;  // a track without a stream
    peer->post({{"t", "track"},
                {"streamId", stream->second},
                {"kind", kind},
                {"mid", mid.empty() ? json(nullptr) : json(mid)}});
  });
}

void NativePeer::on_decoded_pad(GstElement* decodebin, GstPad* pad, gpointer data) {
  const auto& target = *static_cast<DecodeTarget*>(data);
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
  const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  const bool audio = g_str_has_prefix(name, "audio/");
  gst_caps_unref(caps);
  const std::string sink =
      audio || target.element_id.empty() ? "fakesink sync=false" : std::string(kJpegFrameTail);
  GstElement* mixer = nullptr;
  if (audio && target.playout && target.capture) {
    mixer = playout_mixer(GST_ELEMENT(gst_element_get_parent(decodebin)), target.capture->playout_channel);
  }
  const std::string description = mixer != nullptr
                                      ? std::string("queue name=counted ! audioconvert ! audioresample")
                                  : audio ? "queue name=counted ! audioconvert ! audioresample ! " + sink
                                          : "queue name=counted ! " + sink;
  GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
  if (bin == nullptr) return;
  GstElement* pipeline = GST_ELEMENT(gst_element_get_parent(decodebin));
  gst_bin_add(GST_BIN(pipeline), bin);
  gst_object_unref(pipeline);
  if (!audio && !target.element_id.empty()) publish_frames(bin, target.element_id);
  if (mixer != nullptr) {
    GstPad* out = gst_element_get_static_pad(bin, "src");
    GstPad* in = gst_element_request_pad_simple(mixer, "sink_%u");
    // The mixer sits in a bin of its own: the link goes through a ghost pad.
    if (out != nullptr && in != nullptr && !gst_pad_link_maybe_ghosting(out, in))
      log()->warn("[native-webrtc] received sound cannot reach the playout");
    if (in != nullptr) gst_object_unref(in);
    if (out != nullptr) gst_object_unref(out);
    gst_object_unref(mixer);
  }
  GstPad* bin_sink = gst_element_get_static_pad(bin, "sink");
  gst_pad_add_probe(bin_sink, GST_PAD_PROBE_TYPE_BUFFER, count_buffer,
                    new CountTarget{target.counters, audio}, free_count_target);
  gst_pad_link(pad, bin_sink);
  gst_object_unref(bin_sink);
  gst_element_sync_state_with_parent(bin);
}

NativeCallMedia::NativeCallMedia(EngineOptions options)
    : options_(std::move(options)), capture_(std::make_shared<Capture>(options_)) {}

NativeCallMedia::~NativeCallMedia() { capture_->stop(); }

std::shared_ptr<veltra::ScriptEvaluator> NativeCallMedia::open_peer(const veltra::CallPeerConfig& config) {
  // Not before: the web engine sets GStreamer up with its own options first,
  // and the program's start leaves GStreamer alone. Without it no call can
  // run: the call fails as "call media unavailable" and the program goes on.
  if (auto started = media::ensure_gstreamer(); !started) {
    log()->error("[native-webrtc] GStreamer cannot start: {}", started.error());
    return nullptr;
  }
  if (!options_.stats_path.empty() && stats_file_ == nullptr)
    stats_file_ = std::make_shared<CallStatsFile>(options_.stats_path);
  auto peer = std::make_shared<NativePeer>(config, options_, capture_, stats_file_);
  peer->start(peer);
  return peer;
}

void NativeCallMedia::stop_local_tracks() { capture_->stop(); }

int NativeCallMedia::capture_starts() const { return capture_->starts; }

bool NativeCallMedia::capturing() const { return capture_->audio() || capture_->video(); }

PeerCounters NativeCallMedia::counters(const veltra::ScriptEvaluator& peer) {
  const auto* native = dynamic_cast<const NativePeer*>(&peer);
  return native != nullptr ? native->counters() : PeerCounters{};
}

GstElement* NativeCallMedia::pipeline(const veltra::ScriptEvaluator& peer) {
  const auto* native = dynamic_cast<const NativePeer*>(&peer);
  return native != nullptr ? native->pipeline_ : nullptr;
}

bool call_media_available() {
  if (!media::ensure_gstreamer()) return false;
  for (const char* name : {"webrtcbin", "nicesrc", "opusenc", "vp8enc", "interaudiosrc", "intervideosrc"}) {
    if (!veltra::adopt(gst_element_factory_find(name))) return false;
  }
  return true;
}

}  // namespace tavik::call_webrtc_native
