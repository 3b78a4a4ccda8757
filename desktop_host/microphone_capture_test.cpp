// Which capture requests the host lets through: audio alone, from the
// program's own page.
#include "desktop_host/microphone_capture.h"

#include <gtest/gtest.h>

namespace tavik::desktop_host {
namespace {

// Starting from the one allowed row, the others change the kinds or the page: video alone, audio
// with video or display, no kind at all, another origin, and the empty address that the signal
// handler passes for a view without one.
TEST(MicrophoneCapture, OnlyAudioFromTheOwnPage) {
  struct Case {
    const char* page;
    bool audio, video, display;
    bool allowed;
  };
  const Case cases[] = {
      {"veltra://app/index.html", true, false, false, true},
      {"veltra://app/index.html", false, true, false, false},
      {"veltra://app/index.html", true, true, false, false},
      {"veltra://app/index.html", true, false, true, false},
      {"veltra://app/index.html", false, false, false, false},
      {"https://evil.example/", true, false, false, false},
      {"", true, false, false, false},
  };
  for (const Case& c : cases) {
    // The page and the three flags are printed to tell apart rows with the same page.
    EXPECT_EQ(capture_allowed(c.page, c.audio, c.video, c.display), c.allowed)
        << c.page << " " << c.audio << c.video << c.display;
  }
}

}  // namespace
}  // namespace tavik::desktop_host
