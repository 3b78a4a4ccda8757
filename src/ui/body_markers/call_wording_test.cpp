/*
 * Checks the call wording helpers with tables of inputs and expected texts. The label cases go
 * through message_body_label, starting from a raw body, so they cover the parsing of the line as
 * well as the words chosen by call_line_label. A failure there can come from either step.
 */
#include "src/ui/body_markers/call_wording.h"

#include <gtest/gtest.h>

#include <string>

#include "src/ui/body_markers/preview.h"

namespace tavik::body_markers {
namespace {

TEST(CallWording, CallMarkerGivesTheSecondPieceOfTheHead) {
  // The cases without a piece differ in cause: the second piece is empty, it is absent, the "]" is
  // absent, or other text stands before the marker.
  struct Case {
    std::string body;
    std::optional<std::string> piece;
  } cases[] = {
      {"[app-call:c1:video_1on1:ended:75] Call · 01:15", "video_1on1"},
      {"[app-call:c1:voice_group]", "voice_group"},
      {"[app-call:c1:] x", std::nullopt},
      {"[app-call:c1]", std::nullopt},
      {"[app-call:c1:voice_1on1", std::nullopt},
      {"x [app-call:c1:voice_1on1]", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_call_marker(c.body), c.piece) << c.body;
}

// Runs each group and one-to-one outcome for voice and video, with names that are padded, blank or
// absent.
TEST(CallWording, LabelsOfCallLines) {
  struct Case {
    std::string body;
    // The sender's name; none and a string of blanks must lead to the same nameless label.
    std::optional<std::string_view> sender;
    std::string label;
  } cases[] = {
      // Group calls.
      {"[app-call:c1:voice_group]", "  Ann ", "📞 Ann has started a group call"},
      {"[app-call:c1:video_group]", "Ann", "📹 Ann has started a group video call"},
      {"[app-call:c1:voice_group]", std::nullopt, "📞 A group call has started"},
      {"[app-call:c1:video_group]", "   ", "📹 A group video call has started"},
      {"[app-call:c1:voice_group:ended:3725]", "Ann", "📞 Group call ended · 62:05"},
      {"[app-call:c1:video_group:ended:5]", std::nullopt, "📹 Group video call ended · 00:05"},
      {"[app-call:c1:voice_group:missed]", std::nullopt, "📞 No one joined the call"},
      {"[app-call:c1:video_group:missed]", std::nullopt, "📹 No one joined the video call"},
      // One-to-one calls.
      {"[app-call:c1:voice_1on1]", "Ann", "📞 Ann is calling"},
      {"[app-call:c1:video_1on1]", "Ann", "📹 Ann is calling"},
      {"[app-call:c1:voice_1on1]", std::nullopt, "📞 Incoming call"},
      {"[app-call:c1:video_1on1]", std::nullopt, "📹 Incoming video call"},
      {"[app-call:c1:voice_1on1:ended:75] Call · 01:15", std::nullopt, "📞 Call ended · 01:15"},
      {"[app-call:c1:video_1on1:ended:75] Call · 01:15", std::nullopt, "📹 Video call ended · 01:15"},
      {"[app-call:c1:voice_1on1:ended:0] Call ended", std::nullopt, "📞 Call ended"},
      {"[app-call:c1:video_1on1:ended:0] Call ended", std::nullopt, "📹 Video call ended"},
      {"[app-call:c1:voice_1on1:missed] Missed call", std::nullopt, "📞 Missed call"},
      {"[app-call:c1:video_1on1:missed] Missed video call", std::nullopt, "📹 Missed video call"},
      // A negative duration is no clock text: it counts as none.
      {"[app-call:c1:voice_1on1:ended:-75]", std::nullopt, "📞 Call ended"},
      {"[app-call:c1:voice_group:ended:-75]", std::nullopt, "📞 Group call ended · 00:00"},
      {"[app-call:c1:voice_1on1:ended:18446744073709551615]", std::nullopt,
       "📞 Call ended · 307445734561825860:15"},
  };
  // A duration of -75 reads as 0, which a group line shows as "00:00" and a one-to-one line leaves
  // out. The largest 64-bit count, 18446744073709551615, must come through whole: divided by 60 it
  // is 307445734561825860 minutes, with 15 seconds left.
  for (const Case& c : cases) EXPECT_EQ(message_body_label(c.body, c.sender), c.label) << c.body;
}

TEST(CallWording, ParticipantsAndOutcomeSuffix) {
  EXPECT_EQ(call_participants_label(" Ann ", "Bob"), "Ann called Bob");
  EXPECT_EQ(call_participants_label("Ann", std::nullopt), "Ann called");
  // A callee of one blank is trimmed to nothing and so counts as absent, like the nullopt above.
  EXPECT_EQ(call_participants_label("Ann", " "), "Ann called");
  EXPECT_EQ(call_participants_label(std::nullopt, "Bob"), "Called Bob");
  EXPECT_EQ(call_participants_label("", std::nullopt), "Call");

  EXPECT_EQ(call_outcome_suffix(0, 75), "· 01:15");
  EXPECT_EQ(call_outcome_suffix(0, 3725), "· 62:05");
  EXPECT_EQ(call_outcome_suffix(0, -5), "· 00:00");
  // The lowest 64-bit value has no positive counterpart, so negating it would overflow; raising it
  // to 0 does not.
  EXPECT_EQ(call_outcome_suffix(0, std::numeric_limits<std::int64_t>::min()), "· 00:00");
  EXPECT_EQ(call_outcome_suffix(1, 75), "· Ended");
  // The seconds matter only for outcome 0. Here and for -1 the 75 is ignored.
  EXPECT_EQ(call_outcome_suffix(2, 75), "· Missed");
  EXPECT_EQ(call_outcome_suffix(-1, 75), "· Missed");
}

}  // namespace
}  // namespace tavik::body_markers
