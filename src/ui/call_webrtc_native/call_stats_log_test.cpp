// The call statistics log's line and file: the line's exact shape, which the
// end-to-end tests read, and a file that cannot be opened or written.

#include "src/ui/call_webrtc_native/call_stats_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"

namespace tavik::call_webrtc_native {
namespace {

TEST(CallStatsLog, LineIsOneFlatJsonObjectInAFixedOrder) {
  const CallStatsLine line{1765830000123,      3, "sfufallback", "connected", {120, 9800, 118, 2.3456789, 95},
                           {45, 61000, 40, 0}, 7};
  EXPECT_EQ(
      call_stats_line(line),
      R"({"at_ms":1765830000123,"peer":3,"kind":"sfufallback","state":"connected",)"
      R"("audio":{"packets_received":120,"bytes_received":9800,"decoded":118,"jitter_ms":2.346,"loud":95},)"
      R"("video":{"packets_received":45,"bytes_received":61000,"decoded":40,"jitter_ms":0.0},)"
      R"("tick_latency_ms":7})"
      "\n");
}

TEST(CallStatsLog, TotalsHoldWhenAStreamLeavesTheStatisticsAndRiseWhenItComesBack) {
  RunningTotals totals;
  ReceivedMedia kept = totals.add({120, 9800, 118, 2.5, 95});
  EXPECT_EQ(kept.packets_received, 120u);
  // The peer went quiet: webrtcbin dropped its source, the reading is empty.
  kept = totals.add(ReceivedMedia{});
  EXPECT_EQ(kept.packets_received, 120u);
  EXPECT_EQ(kept.bytes_received, 9800u);
  EXPECT_EQ(kept.decoded, 118u);
  EXPECT_EQ(kept.loud, 95u);
  EXPECT_EQ(kept.jitter_ms, 0);
  // Its source comes back counting from 0: the totals rise from where they were.
  kept = totals.add({10, 400, 0, 1.0, 0});
  EXPECT_EQ(kept.packets_received, 130u);
  EXPECT_EQ(kept.bytes_received, 10200u);
  EXPECT_EQ(kept.decoded, 118u);
  EXPECT_EQ(kept.jitter_ms, 1.0);
  kept = totals.add({25, 900, 0, 1.0, 0});
  EXPECT_EQ(kept.packets_received, 145u);
  // A reading that leaves the stream out for a moment counts nothing twice.
  kept = totals.add(ReceivedMedia{});
  kept = totals.add({30, 1000, 0, 1.0, 0});
  EXPECT_EQ(kept.packets_received, 150u);
}

TEST(CallStatsLog, PeerNumbersAreUniqueAndRising) {
  const int first = next_call_stats_peer();
  EXPECT_GT(first, 0);
  EXPECT_EQ(next_call_stats_peer(), first + 1);
}

TEST(CallStatsLog, AFileThatFailsWarnsOnceAndIsIgnored) {
  const struct {
    std::string path;
    const char* warning;
  } cases[] = {
      {(std::filesystem::temp_directory_path() / "tavik-no-such-folder" / "stats.jsonl").string(),
       "call statistics: cannot open"},
      {"/dev/full", "call statistics: cannot write"},
  };
  for (const auto& c : cases) {
    veltra::testing::LogCapture log(veltra::log::logger("calls"));
    CallStatsFile file(c.path);
    for (int i = 0; i < 3; ++i) file.append("{}\n");
    EXPECT_EQ(log.count_containing("call statistics"), 1u) << c.path << "\n" << log.text();
    EXPECT_TRUE(log.contains(c.warning)) << log.text();
  }
}

}  // namespace
}  // namespace tavik::call_webrtc_native
