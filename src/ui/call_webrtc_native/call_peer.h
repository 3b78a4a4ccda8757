#pragma once
// One call peer: a GStreamer webrtcbin (max-bundle, Opus and VP8) in its own
// pipeline, sending the capture's tracks (read through inter elements, so
// the capture outlives a detached peer) and decoding what it receives.
// What the peer says of itself on its own (candidates, its connection, the
// other side's streams and media) reaches its events function on the main
// thread. A failed step returns its error's text. Main thread only.
//
//   auto peer = CallPeer::open(config, options, capture, nullptr, on_event);
//   peer->get_user_media(true, true);
//   auto sdp = peer->offer();  // the local offer, set as local description

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "src/ui/call_webrtc_native/call_capture.h"
#include "src/ui/call_webrtc_native/call_peer_stats.h"
#include "src/ui/call_webrtc_native/peer_receive.h"
#include "veltra/call_media.h"
#include "veltra/spawn.h"

namespace tavik::call_webrtc_native {

enum class TrackKind : std::uint8_t { Audio, Video };
enum class SdpType : std::uint8_t { Offer, Answer };

// The local tracks a peer sends.
struct MediaReady {
  bool audio = false;
  bool video = false;
};

// A remote ICE candidate; its m-line by index, else by mid.
struct RemoteCandidate {
  std::string candidate;
  std::optional<std::string> mid;
  std::optional<unsigned> mline;
};

// Each m-line's mid, and the stream id of those that name one, of a
// session description.
struct MediaLines {
  std::vector<std::string> mids;
  std::map<std::string, std::string> stream_by_mid;
};

// What a peer tells on its own.
namespace peer_event {
struct LocalCandidate {
  std::string candidate;
  std::optional<std::string> mid;
  unsigned mline = 0;
};
// "new", "connecting", "connected", "disconnected", "failed" or "closed".
struct ConnectionState {
  std::string state;
};
// A stream of the other side: its stream id, "audio" or "video", its mid.
struct Track {
  std::string stream_id;
  std::string kind;
  std::string mid;
};
// A 1:1 peer: the other side's media began to arrive, or stopped for about
// a second and a half (MediaFlowWatch).
struct MediaFlow {
  bool flowing = false;
};
// A 1:1 peer: the other side's media stand still, yet a receiver report of
// it came (it is there, sending nothing: its camera off and no microphone);
// one event per report (ReportWatch).
struct PeerReport {};
// A 1:1 peer: the other side's picture stopped while its sound goes on (a
// camera turned off), or came back.
struct RemoteVideo {
  bool on = false;
};
// A 1:1 peer: the other side's sound turned to digital silence (a muted
// microphone), or sounds again.
struct RemoteAudio {
  bool muted = false;
};
// The sound check after connecting, activating or re-acquiring the
// microphone: both ways flowed, or which did not after three rounds.
struct AudioFlow {
  bool ok = false;
  std::string reason;
  std::uint64_t in_delta = 0;
  std::uint64_t out_delta = 0;
  bool in_ok = false;
  bool out_ok = false;
};
}  // namespace peer_event

using CallPeerEvent = std::variant<peer_event::LocalCandidate, peer_event::ConnectionState, peer_event::Track,
                                   peer_event::MediaFlow, peer_event::PeerReport, peer_event::RemoteVideo,
                                   peer_event::RemoteAudio, peer_event::AudioFlow>;
using CallPeerEvents = std::function<void(CallPeerEvent)>;

class CallPeer final : public std::enable_shared_from_this<CallPeer> {
 public:
  // Builds the peer's pipeline and sets it playing; a peer whose pipeline
  // cannot be built is not running() and fails every step. `stats_file`:
  // the statistics log (null: none).
  static std::shared_ptr<CallPeer> open(veltra::CallPeerConfig config, EngineOptions options,
                                        std::shared_ptr<NativeCallMedia::Capture> capture,
                                        std::shared_ptr<CallStatsFile> stats_file, CallPeerEvents events);
  ~CallPeer();
  CallPeer(const CallPeer&) = delete;
  CallPeer& operator=(const CallPeer&) = delete;

  bool running() const { return pipeline_ != nullptr; }

  // Starts the capture of the asked kinds and sends it; new tracks send,
  // whatever an earlier call turned off.
  std::expected<MediaReady, CaptureError> get_user_media(bool audio, bool video);
  // Sends the tracks the capture runs now (a detached peer's).
  MediaReady transplant_tracks();
  // The local offer or answer, set as the local description: its SDP text.
  std::expected<std::string, std::string> offer();
  std::expected<std::string, std::string> answer();
  std::expected<void, std::string> set_remote_description(SdpType type, const std::string& sdp);
  // A late or unusable candidate is dropped: it must not end the call.
  void add_ice_candidate(const RemoteCandidate& candidate);
  // Captures the microphone anew; the error's name when it cannot.
  std::expected<void, std::string> reacquire_audio();
  // A turned-off microphone sends silence, a turned-off camera nothing.
  void set_track_enabled(TrackKind kind, bool enabled);
  // The call's audio session came up: the sound is checked again.
  void audio_session_activated();
  // What was received and sent so far, as totals that never fall.
  RtpStats stats();
  PeerCounters counters() const { return counters_->read(); }
  const std::string& connection_state() const { return connection_state_; }
  // Tests: the pipeline (null once closed).
  GstElement* pipeline() const { return pipeline_; }

  // Stops the pipeline and the peer's tiles; the capture goes on. No event
  // follows.
  void close();

 private:
  CallPeer(veltra::CallPeerConfig config, EngineOptions options,
           std::shared_ptr<NativeCallMedia::Capture> capture, std::shared_ptr<CallStatsFile> stats_file,
           CallPeerEvents events);
  using Weak = std::weak_ptr<CallPeer>;

  void start();
  void emit(CallPeerEvent event);
  void attach_local_tracks();
  // A new send pad of webrtcbin (a transceiver of its own) for a local track.
  GstPad* request_send_pad(bool audio);
  std::expected<std::string, std::string> describe(bool offer);
  void start_probe(std::string reason);
  void start_stats_log();
  void start_flow_watch();
  void write_stats_line(int number, std::int64_t tick_latency_ms);
  void on_received_stream(const std::string& kind, const std::string& mid, const std::string& element_id);
  bool one_to_one() const;

  static void on_ice_candidate(GstElement*, guint mline, gchar* candidate, gpointer data);
  static void on_connection_state(GstElement* webrtc, GParamSpec*, gpointer data);

  veltra::CallPeerConfig config_;
  EngineOptions options_;
  std::shared_ptr<NativeCallMedia::Capture> capture_;
  std::shared_ptr<CallStatsFile> stats_file_;  // none: no statistics log
  CallPeerEvents events_;
  std::shared_ptr<DecodedCounters> counters_ = std::make_shared<DecodedCounters>();
  std::shared_ptr<RemoteStreams> remote_streams_ = std::make_shared<RemoteStreams>();
  std::set<std::string> bound_frames_;  // element ids this peer's streams draw on
  GstElement* pipeline_ = nullptr;
  GstElement* webrtc_ = nullptr;
  GstElement* audio_bin_ = nullptr;  // the local tracks sent, while attached
  GstElement* video_bin_ = nullptr;
  // A relay peer's own send pair, requested with the receive slots so it
  // follows them; the local tracks link into these pads when they come.
  GstPad* own_sinks_[2] = {nullptr, nullptr};  // audio, video
  MediaLines local_lines_;
  MediaLines remote_lines_;
  std::string connection_state_ = "new";
  std::uint64_t probe_run_ = 0;
  bool closed_ = false;
  bool playing_out_ = false;       // counted among the capture's players
  veltra::TaskScope stats_scope_;  // the statistics log's timer, ended at close
  RtpTotals totals_;
};

}  // namespace tavik::call_webrtc_native
