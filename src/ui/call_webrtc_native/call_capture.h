#pragma once
// The microphone and camera of calls: one capture pipeline that a peer reads
// through inter elements, so the capture outlives a detached peer. Errors
// carry the web's names: "NotFoundError" (no device), "NotReadableError"
// (the device would not start), "AbortError" (anything else). Main thread.

#include <cstdint>
#include <optional>
#include <string>

#include <gst/gst.h>

#include "src/ui/call_webrtc_native/native_call_media.h"

namespace tavik::call_webrtc_native {

struct CaptureError {
  std::string name;
  std::string message;
};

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
  std::string stream_id;  // the local stream's id, new with each capture
  GstElement* audio_pipeline = nullptr;
  GstElement* video_pipeline = nullptr;
  bool audio_enabled = true;
  bool video_enabled = true;
  int starts = 0;
};

}  // namespace tavik::call_webrtc_native
