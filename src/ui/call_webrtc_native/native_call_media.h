#pragma once
// The call media engine: each peer a CallPeer (call_peer.h: a GStreamer
// webrtcbin in its own pipeline) behind the call script's protocol (see
// veltra/call_media.h), which this engine speaks at its edge and nowhere
// else. The microphone and camera run in a capture pipeline of their own
// (call_capture.h) that outlives a detached peer. Main thread only.
//
// Commands beyond the call script's own: {"cmd": "setTrackEnabled", "kind":
// "audio"|"video", "enabled": bool, "seq"}: a disabled microphone sends
// silence, a disabled camera sends nothing.
//
// Events beyond the call script's own: a 1:1 peer (p2p, sfufallback) sends
// {"t": "media_flow", "flowing": bool} when the other side's media begin to
// arrive and when they stop arriving for about a second and a half, and
// {"t": "peer_report"} for each receiver report the other side sends while
// its media stand still.
//
// With a statistics path, each open peer appends a line a second of what it
// received and decoded to that file (call_stats_log.h has the line).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/ui/call_webrtc_native/call_peer_stats.h"
#include "veltra/call_media.h"

typedef struct _GstElement GstElement;

namespace tavik::call_webrtc_native {

class CallPeer;
class CallStatsFile;

enum class CaptureMode : std::uint8_t {
  Devices,        // the desktop's microphone and camera
  DevicesOrTest,  // test sources where no device is found
  Test,           // test sources only: ticks and a moving pattern
};

struct EngineOptions {
  CaptureMode capture = CaptureMode::Devices;
  // Test only: local addresses the ICE agent is limited to (loopback).
  std::vector<std::string> ice_local_addresses;
  // Play received sound on the desktop; otherwise it is only counted.
  bool playout = true;
  // The call statistics log's file; empty: none.
  std::string stats_path;
  // The element that plays received sound (tests: a fake sink that keeps time).
  std::string playout_sink = "autoaudiosink";
};

class NativeCallMedia final : public veltra::CallMedia {
 public:
  explicit NativeCallMedia(EngineOptions options);
  ~NativeCallMedia() override;
  NativeCallMedia(const NativeCallMedia&) = delete;
  NativeCallMedia& operator=(const NativeCallMedia&) = delete;

  std::shared_ptr<veltra::ScriptEvaluator> open_peer(const veltra::CallPeerConfig& config) override;
  void stop_local_tracks() override;

  // How often capture was started since this engine was made.
  int capture_starts() const;
  // Whether the microphone or camera runs now.
  bool capturing() const;
  // The peer behind a script this engine opened; null for any other.
  static CallPeer* call_peer(const veltra::ScriptEvaluator& script);
  // The counters of a peer this engine opened.
  static PeerCounters counters(const veltra::ScriptEvaluator& script);

  struct Capture;

  // Tests: the capture every peer of this engine shares (call_capture.h),
  // and the pipeline of a peer it opened (null once closed).
  const Capture& capture() const { return *capture_; }
  static GstElement* pipeline(const veltra::ScriptEvaluator& script);

 private:
  EngineOptions options_;
  std::shared_ptr<Capture> capture_;
  std::shared_ptr<CallStatsFile> stats_file_;  // opened with the first peer
};

// Whether GStreamer and the elements a call needs are here.
bool call_media_available();

}  // namespace tavik::call_webrtc_native
