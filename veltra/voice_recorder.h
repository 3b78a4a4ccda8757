#pragma once
// The device's microphone, recording one voice note at a time into an
// encoded audio file. The host installs the desktop's recorder (GStreamer
// over the audio server); tests install a fake. A recording ends by itself
// after `kVoiceNoteCap` and keeps what it has until it is finished. Main
// thread only.
//
//   auto recording = veltra::VoiceRecorderInstallation::current()->start();
//   if (!recording) show(recording.error());  // "mic_denied", ...
//   (*recording)->finish([](std::expected<veltra::RecordedVoice, std::string> note) { ... });

#include <chrono>
#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "veltra/port.h"

namespace veltra {

inline constexpr std::chrono::seconds kVoiceNoteCap{60};

// Why a recording could not start or could not be finished.
inline constexpr std::string_view kMicDenied = "mic_denied";  // no microphone could be opened
inline constexpr std::string_view kRecorderUnavailable = "recorder_unavailable";  // no encoder, or it failed

// A finished note: its media type (for example "audio/webm") and its bytes.
struct RecordedVoice {
  std::string mime_type;
  std::string bytes;
};

// One recording in progress. Destroying it before `finish` answers throws
// the audio away and frees the microphone.
class VoiceRecording {
 public:
  virtual ~VoiceRecording() = default;
  // Stops recording; `done` is called once, later, with the note or why
  // none was made. Called at most once.
  virtual void finish(std::function<void(std::expected<RecordedVoice, std::string>)> done) = 0;
};

class VoiceRecorder {
 public:
  virtual ~VoiceRecorder() = default;
  // Opens the microphone and starts recording, or tells why it cannot:
  // `kMicDenied` or `kRecorderUnavailable`.
  virtual std::expected<std::unique_ptr<VoiceRecording>, std::string> start() = 0;
};

// Makes `recorder` the installed one while this object lives; the previous
// one comes back afterwards.
using VoiceRecorderInstallation = PortInstallation<VoiceRecorder>;

}  // namespace veltra
