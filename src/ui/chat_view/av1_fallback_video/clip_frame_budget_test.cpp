#include "src/ui/chat_view/av1_fallback_video/clip_frame_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

namespace tavik::chat_view::av1_fallback_video {
namespace {

using Ids = std::vector<std::uint64_t>;

// One step: a clip starts (counted at `bytes`, with the clips it must drop),
// settles at `bytes` or ends.
struct Step {
  enum Kind { Start, Settle, End } kind;
  std::uint64_t id;
  std::uint64_t bytes = 0;
  Ids dropped = {};  // Start
};

TEST(ClipFrameBudget, TheOldestClipsGiveTheirFramesUpToTheOneThatStarts) {
  struct Case {
    std::string what;
    std::vector<Step> steps;
    Ids held;
    std::uint64_t bytes;
  };
  // Bounds of 100 bytes and 3 clips.
  const Case cases[] = {
      {"clips that fit stay side by side", {{Step::Start, 1, 40}, {Step::Start, 2, 60}}, {1, 2}, 100},
      {"past the bytes the oldest goes",
       {{Step::Start, 1, 40}, {Step::Start, 2, 30}, {Step::Start, 3, 40, {1}}},
       {2, 3},
       70},
      {"past the count the oldest goes",
       {{Step::Start, 1, 10}, {Step::Start, 2, 10}, {Step::Start, 3, 10}, {Step::Start, 4, 10, {1}}},
       {2, 3, 4},
       30},
      {"as many of the oldest go as the bytes need",
       {{Step::Start, 1, 45}, {Step::Start, 2, 45}, {Step::Start, 3, 60, {1, 2}}},
       {3},
       60},
      {"a clip's settled size is what counts",
       {{Step::Start, 1, 90}, {Step::Settle, 1, 20}, {Step::Start, 2, 80}},
       {1, 2},
       100},
      {"a clip that ended frees its place, and ending twice changes nothing",
       {{Step::Start, 1, 90}, {Step::End, 1}, {Step::End, 1}, {Step::Start, 2, 90}},
       {2},
       90},
      {"a dropped clip's late settle and end are ignored",
       {{Step::Start, 1, 60},
        {Step::Start, 2, 60, {1}},
        {Step::Settle, 1, 50},
        {Step::End, 1},
        {Step::Settle, 2, 20}},
       {2},
       20},
      {"a clip larger than the bound drops every other and stays alone",
       {{Step::Start, 1, 10}, {Step::Start, 2, 150, {1}}},
       {2},
       150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClipFrameBudget budget(100, 3);
    for (const Step& step : c.steps) {
      if (step.kind == Step::Start)
        EXPECT_EQ(budget.start(step.id, step.bytes), step.dropped) << "start " << step.id;
      if (step.kind == Step::Settle) budget.settle(step.id, step.bytes);
      if (step.kind == Step::End) budget.end(step.id);
    }
    EXPECT_EQ(budget.held(), c.held);
    EXPECT_EQ(budget.held_bytes(), c.bytes);
  }
}

// The program's holds: a clip is counted at no more than one clip may hold,
// and a dropped player hears of it once.
TEST(ClipFrameHold, AStartingPlayerDropsTheOldestAndTheBoundHolds) {
  constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
  std::vector<int> dropped;
  std::vector<std::unique_ptr<ClipFrameHold>> players;
  for (int i = 0; i < 6; ++i) {
    players.push_back(std::make_unique<ClipFrameHold>(24 * kMiB, [&dropped, i] { dropped.push_back(i); }));
    EXPECT_LE(testing::clip_frame_budget().held_bytes(), kHeldClipBytes);
    EXPECT_LE(testing::clip_frame_budget().held().size(), kMaxHeldClips);
  }
  // Four of 24 MiB fit: the fifth and sixth drop the two oldest.
  EXPECT_EQ(dropped, (std::vector<int>{0, 1}));
  // A header announcing gigabytes counts what one clip may hold at most.
  players.push_back(std::make_unique<ClipFrameHold>(4096 * kMiB, [&dropped] { dropped.push_back(6); }));
  EXPECT_EQ(dropped, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(testing::clip_frame_budget().held_bytes(), 2 * 24 * kMiB + kMaxClipHeldBytes);
  players.clear();
  EXPECT_EQ(testing::clip_frame_budget().held_bytes(), 0u);
  EXPECT_TRUE(testing::clip_frame_budget().held().empty());
}

}  // namespace
}  // namespace tavik::chat_view::av1_fallback_video
