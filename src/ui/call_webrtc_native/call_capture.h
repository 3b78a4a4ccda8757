#pragma once
// The microphone and camera of calls: one capture pipeline that a peer reads
// through inter elements, so the capture outlives a detached peer. Errors
// carry the web's names: "NotFoundError" (no device), "NotReadableError"
// (the device would not start), "AbortError" (anything else). Main thread.

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>

#include <gst/gst.h>

#include "src/ui/call_webrtc_native/native_call_media.h"

namespace tavik::call_webrtc_native {

// The camera's frames a second, as captured and as sent. A peer reads the
// capture at this rate too: the inter source would otherwise repeat each
// frame at its own default of 30, and every repeat is encoded, sent, decoded
// and drawn again.
inline constexpr int kCaptureFrameRate = 15;

struct CaptureError {
  std::string name;
  std::string message;
};

// The microphone's processing after its source, ending in the inter sink of
// `channel`. With `dsp` the echo canceller reads the far end from the echo
// probe named `probe`, which the capture pipeline holds on its playout
// branch (playout_description), so both share one pipeline's clock.
std::string microphone_description(bool dsp, const std::string& channel, const std::string& probe);
// The playout branch of the capture pipeline: what the peers put on the
// inter channel `channel`, through the echo probe `probe`, to `sink`.
std::string playout_description(const std::string& channel, const std::string& probe,
                                const std::string& sink);

struct NativeCallMedia::Capture {
  explicit Capture(EngineOptions engine_options);
  ~Capture();

  // Starts capture of the asked kinds, replacing what ran before.
  std::optional<CaptureError> start(bool want_audio, bool want_video);
  // Captures the microphone anew, the camera untouched.
  std::optional<CaptureError> restart_audio();
  void stop();

  bool audio() const { return audio_pipeline != nullptr; }
  bool video() const { return video_pipeline != nullptr; }

  EngineOptions options;
  std::string audio_channel;  // the inter elements' channel names
  std::string video_channel;
  // Where peers play received sound while the microphone is echo-cancelled
  // (the capture pipeline plays it through the echo probe); fixed.
  std::string playout_channel;
  std::string echo_probe;  // the probe's element name; fixed
  // The microphone runs the echo canceller: received sound goes to
  // playout_channel. Read by the peers' streaming threads.
  std::atomic<bool> echo_cancelled{false};
  std::string stream_id;  // the local stream's id, new with each capture
  GstElement* audio_pipeline = nullptr;
  GstElement* video_pipeline = nullptr;
  bool audio_enabled = true;
  bool video_enabled = true;
  int starts = 0;
};

}  // namespace tavik::call_webrtc_native
