// The flow watch: media that come back only in the decoded counts (the
// statistics dropped their stream) still flow. The picture watch: a camera turned off is told once the video
// stops while the sound goes on, never for a peer whose media all stop. The mute watch: digital silence that
// keeps coming is a muted microphone.

#include "src/ui/call_webrtc_native/remote_media_watch.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tavik::call_webrtc_native {
namespace {

struct Reading {
  std::uint64_t video, audio;
  std::optional<bool> told;
};

void walk(const std::vector<Reading>& readings) {
  VideoFlowWatch watch;
  for (std::size_t i = 0; i < readings.size(); ++i)
    EXPECT_EQ(watch.reading(readings[i].video, readings[i].audio), readings[i].told) << "reading " << i;
}

TEST(VideoFlowWatch, ACameraOffAndOnIsToldOnceEach) {
  walk({
      {0, 100, std::nullopt},  // voice first: no picture yet is nothing to tell
      {500, 200, true},
      {900, 300, std::nullopt},
      {900, 400, std::nullopt},  // one still reading is no stop
      {900, 500, false},
      {900, 600, std::nullopt},
      {1200, 700, true},
  });
}

TEST(VideoFlowWatch, APeerWhoseMediaAllStopKeepsItsPicture) {
  // That is the lost peer's ("Reconnecting…"), not a camera turned off.
  walk({
      {500, 100, true},
      {500, 100, std::nullopt},
      {500, 100, std::nullopt},
      {500, 100, std::nullopt},
  });
}

TEST(MediaFlowWatch, EitherTotalGrowingIsFlowAndBothStillIsAStop) {
  struct Step {
    std::uint64_t bytes, decoded;
    std::optional<bool> told;
  };
  const std::vector<Step> steps = {
      {0, 0, std::nullopt},      // nothing yet
      {1200, 10, true},          // media start
      {2400, 20, std::nullopt},  // both grow
      {2400, 20, std::nullopt},  // one still reading is no stop
      {2400, 20, false},         // two are
      {2400, 35, true},          // the relay seated the peer again: only the decoded count grows
      {2400, 50, std::nullopt},  // and keeps the call flowing
      {2400, 50, std::nullopt},  //
      {1000, 50, false},         // a reading that fell is no growth
      {2500, 50, true},          // the statistics picked the stream up again
  };
  MediaFlowWatch watch;
  for (std::size_t i = 0; i < steps.size(); ++i)
    EXPECT_EQ(watch.reading(steps[i].bytes, steps[i].decoded), steps[i].told) << "step " << i;
}

TEST(ReportWatch, OnlyAReportAfterTheMediaStoppedSaysThePeerIsThere) {
  ReportWatch watch;
  const struct {
    std::uint64_t reports;
    bool flowing;
    bool told;
  } readings[] = {
      {0, false, false},   // nothing yet
      {11, true, false},   // reports while media flow say nothing
      {12, true, false},   //
      {13, false, false},  // the reading that found the stop: maybe the last report of a peer that went
      {13, false, false},  // no new report
      {14, false, true},   // a new one: the peer is there, sending nothing
      {14, false, false},  //
      {15, false, true},   //
      {0, false, false},   // the statistics lost their report blocks
      {16, true, false},   // media again
  };
  for (std::size_t i = 0; i < std::size(readings); ++i)
    EXPECT_EQ(watch.reading(readings[i].reports, readings[i].flowing), readings[i].told) << "reading " << i;
}

TEST(MuteWatch, DigitalSilenceThatKeepsComingIsAMute) {
  MuteWatch watch;
  const struct {
    std::uint64_t buffers, audible;
    std::optional<bool> told;
  } readings[] = {
      {0, 0, std::nullopt},     // nothing yet: no verdict
      {30, 30, std::nullopt},   // sound
      {60, 30, std::nullopt},   // one silent reading is a pause
      {90, 30, true},           // still silent while buffers come: muted
      {120, 30, std::nullopt},  // told once
      {120, 30, std::nullopt},  // nothing at all comes: the flow watch's business
      {150, 31, false},         // sound again
      {180, 60, std::nullopt},
  };
  for (std::size_t i = 0; i < std::size(readings); ++i)
    EXPECT_EQ(watch.reading(readings[i].buffers, readings[i].audible), readings[i].told) << "reading " << i;
}

}  // namespace
}  // namespace tavik::call_webrtc_native
