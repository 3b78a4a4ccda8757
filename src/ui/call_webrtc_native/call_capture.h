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

// The RTP caps of the tracks a peer sends: Opus and VP8 under the payload
// types the offers use.
inline constexpr const char* kOpusRtpCaps =
    "application/x-rtp,media=audio,encoding-name=OPUS,payload=111,clock-rate=48000";
inline constexpr const char* kVp8RtpCaps =
    "application/x-rtp,media=video,encoding-name=VP8,payload=96,clock-rate=90000";

struct CaptureError {
  std::string name;
  std::string message;
};

// The microphone's processing after its source, ending in the inter sink of
// `channel`. With `dsp` the echo canceller reads the far end from the echo
// probe named `probe`, which the capture pipeline holds on its playout
// branch (playout_description), so both share one pipeline's clock.
std::string microphone_description(bool dsp, const std::string& channel, const std::string& probe);
// The playout branch: what the peers put on the inter channel `channel`,
// through the echo probe `probe`, to `sink`. It runs in the echo-cancelled
// microphone's pipeline, else in a pipeline of its own.
std::string playout_description(const std::string& channel, const std::string& probe,
                                const std::string& sink);

struct NativeCallMedia::Capture {
  explicit Capture(EngineOptions engine_options);
  ~Capture();

  // Starts capture of the asked kinds, replacing what ran before.
  std::optional<CaptureError> start(bool want_audio, bool want_video);
  // Captures the microphone anew, the camera untouched.
  std::optional<CaptureError> restart_audio();
  // Stops the microphone and camera; the playout goes on while peers play.
  void stop();
  // A peer that plays the sound it receives begins and ends: while one does,
  // the playout branch runs, whether a microphone is captured or not, so
  // every stream a peer plays passes the echo probe, also those decoded
  // before the microphone starts (a group call joins muted).
  void begin_playout();
  void end_playout();
  // The pipeline that holds the playout branch now; null while none runs.
  GstElement* playout_holder() const { return echo_cancelled ? audio_pipeline : playout_pipeline; }

  // What a peer sends of the microphone (`audio`) or the camera: the inter
  // source of the capture, its gate named "gate" (a volume muted, or a
  // valve dropping, as the track is turned off now) and the encoder, ending
  // in RTP.
  std::string send_description(bool audio) const;

  bool audio() const { return audio_pipeline != nullptr; }
  bool video() const { return video_pipeline != nullptr; }

  EngineOptions options;
  std::string audio_channel;  // the inter elements' channel names
  std::string video_channel;
  // Where peers put the sound they play; the playout branch plays it
  // through the echo probe. Fixed.
  std::string playout_channel;
  std::string echo_probe;  // the probe's element name; fixed
  // The microphone runs the echo canceller, and its pipeline holds the
  // playout branch, so the probe and the canceller share one clock.
  std::atomic<bool> echo_cancelled{false};
  std::string stream_id;  // the local stream's id, new with each capture
  GstElement* audio_pipeline = nullptr;
  GstElement* video_pipeline = nullptr;
  // The playout branch alone, while peers play and no echo-cancelled
  // microphone holds it.
  GstElement* playout_pipeline = nullptr;
  int players = 0;  // peers that play what they receive
  bool audio_enabled = true;
  bool video_enabled = true;
  int starts = 0;

 private:
  // Stops the microphone and camera, the playout left as it is.
  void stop_capture();
  // Runs the playout branch on its own exactly while it is needed and the
  // microphone's pipeline does not hold it.
  void update_playout();
  // Where played sound ends: the engine's sink, else a fake one.
  std::string playout_sink() const;
};

}  // namespace tavik::call_webrtc_native
