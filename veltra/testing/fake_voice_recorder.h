#pragma once
// A fake of the device's microphone: `start` answers `start_error` when set,
// else a recording that `finish` answers with `note` (through the main
// loop, as the desktop's does). Counts what was asked of it and how many
// recordings are open now. Installs itself while it lives.
//
//   veltra::testing::FakeVoiceRecorder mic;
//   mic.note = veltra::RecordedVoice{"audio/webm", "\x1a\x45\xdf\xa3"};

#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "veltra/main_thread.h"
#include "veltra/voice_recorder.h"

namespace veltra::testing {

class FakeVoiceRecorder final : public VoiceRecorder {
 public:
  std::expected<std::unique_ptr<VoiceRecording>, std::string> start() override {
    ++starts;
    if (start_error) return std::unexpected(*start_error);
    return std::make_unique<Recording>(*this);
  }

  std::optional<std::string> start_error;
  std::expected<RecordedVoice, std::string> note = RecordedVoice{"audio/webm", "voice"};
  int starts = 0;
  int finishes = 0;
  int open = 0;  // recordings neither finished nor thrown away

 private:
  struct Recording final : VoiceRecording {
    explicit Recording(FakeVoiceRecorder& mic) : mic(mic) { ++mic.open; }
    ~Recording() override {
      if (!finished) --mic.open;
    }
    void finish(std::function<void(std::expected<RecordedVoice, std::string>)> done) override {
      ++mic.finishes;
      finished = true;
      --mic.open;
      post_to_main([note = mic.note, done = std::move(done)] { done(note); });
    }
    FakeVoiceRecorder& mic;
    bool finished = false;
  };

  VoiceRecorderInstallation installation_{*this};
};

}  // namespace veltra::testing
