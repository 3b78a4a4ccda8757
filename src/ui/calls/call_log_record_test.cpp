/*
 * Runs the call line parser over a table of bodies and compares whole records, so a field that
 * should have kept its default is checked too. The rows cover the outcomes, seconds that cannot be
 * used, and bodies that must give none.
 */
#include "src/ui/calls/call_log_record.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::calls {
namespace {

using enum CallLineOutcome;

TEST(CallLogRecord, ParsesCallLines) {
  // The rows fill CallLogRecord by position (outcome, seconds, call id, video, group), so
  // reordering its members changes what they mean.
  struct Case {
    std::string body;
    std::optional<CallLogRecord> record;
  } cases[] = {
      {"[app-call:c1:video_1on1:ended:75] Call · 01:15", CallLogRecord{LineEnded, 75, "c1", true, false}},
      {"[app-call:c1:video_group]", CallLogRecord{LinePending, 0, "c1", true, true}},
      {"[app-call:c1:voice_1on1:ended] x", CallLogRecord{LineEnded, 0, "c1", false, false}},
      {"[app-call:c1:voice_1on1:ended:abc]", CallLogRecord{LineEnded, 0, "c1", false, false}},
      {"[app-call:c1:voice_1on1:ended:-75]", CallLogRecord{LineEnded, 0, "c1", false, false}},
      {"[app-call:c1:voice_1on1:ended:+9]", CallLogRecord{LineEnded, 9, "c1", false, false}},
      {"[app-call:c1:voice_group:missed] Missed call", CallLogRecord{LineMissed, 0, "c1", false, true}},
      {"[app-call:c1:voice_1on1:declined]", CallLogRecord{LinePending, 0, "c1", false, false}},
      // Pieces come from the head only; a later "]" or ":" does not count.
      {"[app-call:c1:voice_1on1] ended:5]", CallLogRecord{LinePending, 0, "c1", false, false}},
      {"[app-call::voice_1on1]", std::nullopt},
      {"[app-call:c1:]", std::nullopt},
      {"[app-call:c1]", std::nullopt},
      {"[app-call:c1", std::nullopt},
      {" [app-call:c1:voice_1on1]", std::nullopt},
      {"", std::nullopt},
  };
  // EXPECT_EQ carries on after a mismatch, so one run shows every failing row, each named by its
  // body.
  for (const Case& c : cases) EXPECT_EQ(parse_call_record_body(c.body), c.record) << c.body;
}

}  // namespace
}  // namespace tavik::calls
