#pragma once
// The runtime's voice recorder on the desktop: GStreamer records the
// desktop's default audio source (autoaudiosrc, through the audio server)
// as Opus in WebM into a private temporary file, read back whole when the
// recording is finished and removed. Under --automation,
// TAVIK_TEST_MICROPHONE=mock records a live test tone instead (Xvfb has no
// microphone). Main thread only; the recording's bus is watched on the
// default main context.

#include <string>

#include "veltra/voice_recorder.h"

namespace tavik::desktop_host {

inline constexpr const char* kRecordedVoiceType = "audio/webm";

class GstVoiceRecorder final : public veltra::VoiceRecorder {
 public:
  // `source`: the pipeline description of the audio source. GStreamer
  // starts at the first recording (media/gst_start), not with the window.
  explicit GstVoiceRecorder(std::string source);

  std::expected<std::unique_ptr<veltra::VoiceRecording>, std::string> start() override;

 private:
  std::string source_;
};

// The audio source the host records: the test tone when the test hook asks
// for it under automation, else the desktop's default source.
std::string voice_source_for(bool automation);

}  // namespace tavik::desktop_host
