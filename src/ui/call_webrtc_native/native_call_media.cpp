#include "src/ui/call_webrtc_native/native_call_media.h"

#include <gst/gst.h>

#include <fmt/format.h>

#include <optional>
#include <set>
#include <utility>
#include <variant>

#include "src/media/gst_start/gst_start.h"
#include "src/ui/call_webrtc_native/call_capture.h"
#include "src/ui/call_webrtc_native/call_peer.h"
#include "src/ui/call_webrtc_native/call_stats_log.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace tavik::call_webrtc_native {

namespace {

using nlohmann::json;

auto log() { return veltra::log::logger("calls"); }

json event_json(const CallPeerEvent& event) {
  return std::visit(
      [](const auto& e) -> json {
        using E = std::decay_t<decltype(e)>;
        if constexpr (std::is_same_v<E, peer_event::LocalCandidate>) {
          return {{"t", "ice_candidate"},
                  {"candidate", e.candidate},
                  {"sdpMid", e.mid ? json(*e.mid) : json(nullptr)},
                  {"sdpMLineIndex", e.mline}};
        } else if constexpr (std::is_same_v<E, peer_event::ConnectionState>) {
          return {{"t", "connection_state"}, {"state", e.state}};
        } else if constexpr (std::is_same_v<E, peer_event::Track>) {
          return {{"t", "track"},
                  {"streamId", e.stream_id},
                  {"kind", e.kind},
                  {"mid", e.mid.empty() ? json(nullptr) : json(e.mid)}};
        } else if constexpr (std::is_same_v<E, peer_event::MediaFlow>) {
          return {{"t", "media_flow"}, {"flowing", e.flowing}};
        } else if constexpr (std::is_same_v<E, peer_event::PeerReport>) {
          return {{"t", "peer_report"}};
        } else if constexpr (std::is_same_v<E, peer_event::RemoteVideo>) {
          return {{"t", "remote_video"}, {"on", e.on}};
        } else if constexpr (std::is_same_v<E, peer_event::RemoteAudio>) {
          return {{"t", "remote_audio"}, {"muted", e.muted}};
        } else {
          static_assert(std::is_same_v<E, peer_event::AudioFlow>);
          if (e.ok)
            return {{"t", "audio_flow"},
                    {"ok", true},
                    {"reason", e.reason},
                    {"inDelta", e.in_delta},
                    {"outDelta", e.out_delta}};
          return {{"t", "audio_flow"},
                  {"ok", false},
                  {"reason", e.reason},
                  {"inOk", e.in_ok},
                  {"outOk", e.out_ok}};
        }
      },
      event);
}

json media_ready_json(const MediaReady& ready) {
  return {{"t", "media_ready"}, {"audio", ready.audio}, {"video", ready.video}};
}

}  // namespace

// A peer behind the call script's protocol: each JSON command becomes a
// step of its CallPeer, each step's outcome and each of the peer's own
// events a JSON event on the channel. A command with a "seq" is acknowledged
// and done once. The peer lives until "close" or "detach", whoever holds it.
class ScriptedCallPeer final : public veltra::ScriptEvaluator {
 public:
  ScriptedCallPeer() : ScriptEvaluator(std::make_shared<veltra::ScriptChannel>()) {}
  ~ScriptedCallPeer() override { end(); }

  void start(const std::shared_ptr<ScriptedCallPeer>& self, veltra::CallPeerConfig config,
             EngineOptions options, std::shared_ptr<NativeCallMedia::Capture> capture,
             std::shared_ptr<CallStatsFile> stats_file) {
    self_ = self;
    capture_ = capture;
    peer_ =
        CallPeer::open(std::move(config), std::move(options), std::move(capture), std::move(stats_file),
                       [channel = channel_ptr()](CallPeerEvent event) { channel->push(event_json(event)); });
  }

  veltra::EvalResult<void> send(const json& value) override {
    if (ended_) return std::unexpected(veltra::EvalError{"evaluator gone"});
    veltra::post_to_main([weak = std::weak_ptr<ScriptedCallPeer>(self_), value] {
      if (auto peer = weak.lock()) peer->handle(value);
    });
    return {};
  }

  CallPeer* peer() const { return peer_.get(); }

 private:
  // The channel, for the peer's events: it outlives neither.
  std::shared_ptr<veltra::ScriptChannel> channel_ptr() { return channel().shared_from_this(); }

  void post(json event) {
    if (!ended_) channel().push(std::move(event));
  }

  void handle(const json& command) {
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
    std::optional<std::string> error;
    if (!peer_->running() && name != "close" && name != "detach")
      error = "peer connection unavailable";
    else
      error = run(name, command);
    if (error) post({{"t", "js_error"}, {"message", *error}});
    if (seq) post({{"t", "ack"}, {"seq", *seq}});
    if (name == "detach" || name == "close") {
      if (name == "close") capture_->stop();
      post({{"t", "closed"}});
      end();
    }
  }

  // Runs one command; the text of its error, which becomes "js_error".
  std::optional<std::string> run(const std::string& cmd, const json& command) {
    const auto flag = [&](const char* field) {
      const auto it = command.find(field);
      return it != command.end() && it->is_boolean() && it->get<bool>();
    };
    const auto described = [&](const char* type, std::expected<std::string, std::string> sdp) {
      if (!sdp) return std::optional(sdp.error());
      post({{"t", type}, {"sdp", std::move(*sdp)}});
      return std::optional<std::string>();
    };
    if (cmd == "getUserMedia") {
      auto ready = peer_->get_user_media(flag("audio"), flag("video"));
      post(ready ? media_ready_json(*ready)
                 : json{{"t", "getusermedia_error"},
                        {"name", ready.error().name},
                        {"message", ready.error().message}});
    } else if (cmd == "createOffer") {
      return described("local_offer", peer_->offer());
    } else if (cmd == "createAnswer") {
      return described("local_answer", peer_->answer());
    } else if (cmd == "setRemoteDescription") {
      const std::string type = command.value("sdpType", std::string());
      const auto sdp = command.find("sdp");
      if (type != "offer" && type != "answer") return "Invalid sdpType";
      if (sdp == command.end() || !sdp->is_string()) return "Invalid SDP";
      if (auto set = peer_->set_remote_description(type == "offer" ? SdpType::Offer : SdpType::Answer,
                                                   sdp->get<std::string>());
          !set)
        return set.error();
    } else if (cmd == "addIceCandidate") {
      add_candidate(command);
    } else if (cmd == "audioSessionActivated") {
      peer_->audio_session_activated();
    } else if (cmd == "reacquireAudio") {
      const auto reacquired = peer_->reacquire_audio();
      post(reacquired ? json{{"t", "audio_reacquired"}, {"ok", true}}
                      : json{{"t", "audio_reacquired"}, {"ok", false}, {"why", reacquired.error()}});
    } else if (cmd == "transplantTracks") {
      post(media_ready_json(peer_->transplant_tracks()));
    } else if (cmd == "setTrackEnabled") {
      const std::string kind = command.value("kind", std::string());
      const auto enabled = command.find("enabled");
      if ((kind != "audio" && kind != "video") || enabled == command.end() || !enabled->is_boolean())
        return "setTrackEnabled needs a kind and enabled";
      peer_->set_track_enabled(kind == "audio" ? TrackKind::Audio : TrackKind::Video, enabled->get<bool>());
    } else if (cmd != "detach" && cmd != "close") {
      return fmt::format("unknown command {}", cmd);
    }
    return std::nullopt;
  }

  void add_candidate(const json& command) {
    const auto candidate = command.find("candidate");
    if (candidate == command.end() || !candidate->is_string()) return;
    RemoteCandidate remote{candidate->get<std::string>(), std::nullopt, std::nullopt};
    if (const auto index = command.find("sdpMLineIndex");
        index != command.end() && index->is_number_unsigned())
      remote.mline = index->get<unsigned>();
    else if (const auto mid = command.find("sdpMid"); mid != command.end() && mid->is_string())
      remote.mid = mid->get<std::string>();
    peer_->add_ice_candidate(remote);
  }

  void end() {
    ended_ = true;
    if (peer_) peer_->close();
    channel().close();
    self_.reset();
  }

  std::shared_ptr<CallPeer> peer_;
  std::shared_ptr<NativeCallMedia::Capture> capture_;
  std::shared_ptr<ScriptedCallPeer> self_;  // released at the end
  std::set<std::int64_t> seen_seqs_;
  bool ended_ = false;
};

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
  auto peer = std::make_shared<ScriptedCallPeer>();
  peer->start(peer, config, options_, capture_, stats_file_);
  return peer;
}

void NativeCallMedia::stop_local_tracks() { capture_->stop(); }

int NativeCallMedia::capture_starts() const { return capture_->starts; }

bool NativeCallMedia::capturing() const { return capture_->audio() || capture_->video(); }

CallPeer* NativeCallMedia::call_peer(const veltra::ScriptEvaluator& script) {
  const auto* scripted = dynamic_cast<const ScriptedCallPeer*>(&script);
  return scripted != nullptr ? scripted->peer() : nullptr;
}

PeerCounters NativeCallMedia::counters(const veltra::ScriptEvaluator& script) {
  const CallPeer* peer = call_peer(script);
  return peer != nullptr ? peer->counters() : PeerCounters{};
}

GstElement* NativeCallMedia::pipeline(const veltra::ScriptEvaluator& script) {
  const CallPeer* peer = call_peer(script);
  return peer != nullptr ? peer->pipeline() : nullptr;
}

bool call_media_available() {
  if (!media::ensure_gstreamer()) return false;
  for (const char* name : {"webrtcbin", "nicesrc", "opusenc", "vp8enc", "interaudiosrc", "intervideosrc"}) {
    if (!veltra::adopt(gst_element_factory_find(name))) return false;
  }
  return true;
}

}  // namespace tavik::call_webrtc_native
