// The desktop's voice recorder over GStreamer, recording a live test tone:
// a finished recording is an Opus WebM file and leaves no file behind, one
// thrown away leaves none either, and a pipeline that cannot be made or
// whose source cannot be opened answers why, as the voice note expects.
#include "desktop_host/voice_recorder.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "src/media/gst_start/gst_start.h"
#include "veltra/testing/run.h"

// GLib allocates a block in its constructor, while the libraries load, that
// is no longer referenced once GStreamer has run; fontconfig drops a block of
// its configuration's parse (absent_fonts_test.cpp asks it). Neither is this
// program's. Whole stacks at allocation let the suppressions name the
// loader and the library alone. (One definition serves the executable.)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:ld-linux-x86-64.so.2\nleak:libfontconfig.so.1\n";
}
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }

namespace tavik::desktop_host {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTone = "audiotestsrc is-live=true wave=sine freq=440";

// Each test process counts files in a temporary folder of its own, so
// recordings of tests running beside it in other processes are not counted.
struct OwnTemporaryFolder {
  std::string path;
  OwnTemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavik-voice-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
      setenv("TMPDIR", path.c_str(), 1);
    }
  }
  ~OwnTemporaryFolder() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
};
const OwnTemporaryFolder own_temporary_folder;

// The recorder's files in the temporary folder now.
int leftover_files() {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(g_get_tmp_dir())) {
    count += entry.path().filename().string().starts_with("tavik-voice-") ? 1 : 0;
  }
  return count;
}

std::expected<veltra::RecordedVoice, std::string> finish(veltra::VoiceRecording& recording) {
  std::optional<std::expected<veltra::RecordedVoice, std::string>> answer;
  recording.finish([&](std::expected<veltra::RecordedVoice, std::string> note) { answer = std::move(note); });
  EXPECT_TRUE(veltra::testing::run_until([&] { return answer.has_value(); }, 10s));
  return answer.value_or(std::unexpected(std::string("no answer")));
}

TEST(GstVoiceRecorder, ATestToneBecomesAnOpusWebmNote) {
  const int before = leftover_files();
  GstVoiceRecorder recorder(kTone);
  auto recording = recorder.start();
  ASSERT_TRUE(recording) << recording.error();
  EXPECT_EQ(leftover_files(), before + 1);
  veltra::testing::run_until([] { return false; }, 600ms);
  const auto note = finish(**recording);
  ASSERT_TRUE(note) << note.error();
  EXPECT_EQ(note->mime_type, "audio/webm");
  ASSERT_GT(note->bytes.size(), 200u);
  EXPECT_EQ(note->bytes.substr(0, 4), "\x1A\x45\xDF\xA3") << "an EBML header";
  EXPECT_NE(note->bytes.find("webm"), std::string::npos);
  EXPECT_NE(note->bytes.find("A_OPUS"), std::string::npos);
  EXPECT_EQ(leftover_files(), before) << "the file is removed once read";
}

TEST(GstVoiceRecorder, ARecordingThrownAwayLeavesNoFile) {
  const int before = leftover_files();
  {
    GstVoiceRecorder recorder(kTone);
    auto recording = recorder.start();
    ASSERT_TRUE(recording) << recording.error();
    veltra::testing::run_until([] { return false; }, 200ms);
  }
  EXPECT_EQ(leftover_files(), before);
}

TEST(GstVoiceRecorder, FailuresAnswerWhy) {
  struct Case {
    const char* source;
    const char* reason;
  };
  const Case cases[] = {
      {"no-such-audio-source", "recorder_unavailable"},
      // A source that cannot be opened: the microphone may not be used.
      {"filesrc location=/nonexistent/voice.raw ! rawaudioparse", "mic_denied"},
  };
  const int before = leftover_files();
  for (const Case& c : cases) {
    GstVoiceRecorder recorder(c.source);
    auto recording = recorder.start();
    ASSERT_FALSE(recording) << c.source;
    EXPECT_EQ(recording.error(), c.reason) << c.source;
  }
  EXPECT_EQ(leftover_files(), before);
}

// The window makes its recorder as it is built: GStreamer (whose first start
// reads every plugin) waits for the first recording. A fresh process, as the
// program's start is: the threadsafe style runs this test alone.
TEST(GstVoiceRecorder, GStreamerStartsAtTheFirstRecordingNotWithTheRecorder) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        GstVoiceRecorder recorder(kTone);
        veltra::testing::run_until([] { return false; }, 100ms);
        const bool early = media::gstreamer_started();
        auto recording = recorder.start();
        std::_Exit(!early && recording && media::gstreamer_started() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(GstVoiceRecorder, TheTestToneOnlyUnderAutomationWhenAsked) {
  ::setenv("TAVIK_TEST_MICROPHONE", "mock", 1);
  EXPECT_NE(voice_source_for(true).find("audiotestsrc"), std::string::npos);
  EXPECT_EQ(voice_source_for(false), "autoaudiosrc");
  ::setenv("TAVIK_TEST_MICROPHONE", "real", 1);
  EXPECT_EQ(voice_source_for(true), "autoaudiosrc");
  ::unsetenv("TAVIK_TEST_MICROPHONE");
  EXPECT_EQ(voice_source_for(true), "autoaudiosrc");
}

}  // namespace
}  // namespace tavik::desktop_host
