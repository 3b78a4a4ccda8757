/*
 * Tables of bodies pin down what the voice, location and audit-line readers accept and refuse.
 * They also show how strict each is about blanks at the start: the voice reader trims the body
 * first, while the location and audit readers want their prefix at the first character.
 */
#include <gtest/gtest.h>

#include <string>

#include "src/ui/body_markers/audit_line.h"
#include "src/ui/body_markers/location_marker.h"
#include "src/ui/body_markers/voice_marker.h"

namespace tavik::body_markers {
namespace {

TEST(VoiceMarker, DecodesTheTranscript) {
  struct Case {
    std::string body;
    std::optional<std::string> text;
  } cases[] = {
      {"[voice:https://x/v.m4a|aGVsbG8=]", "hello"},
      {"  [voice:https://x/v.m4a|ICBoaSAg]\n", "hi"},  // "  hi  ", trimmed twice over
      {"[voice:https://x/v|a|Yg==]", std::nullopt},    // the text is "a|Yg==", no Base64
      {"[voice:https://x/v.m4a]", std::nullopt},
      {"[voice:https://x/v.m4a|]", std::nullopt},
      {"[voice:https://x/v.m4a|ICAg]", std::nullopt},     // blank
      {"[voice:https://x/v.m4a|/w==]", std::nullopt},     // not UTF-8
      {"[voice:https://x/v.m4a|aGVsbG8]", std::nullopt},  // no padding
      {"[voice:https://x/v.m4a|aGVsbG8=] x", std::nullopt},
      {"[file:https://x/v.m4a|aGVsbG8=]", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_base64_marker(c.body), c.text) << c.body;
}

// The limits are inclusive: 90 and -180 pass, 91 and 180.0001 do not. A blank third field means no
// value, but "abc" there refuses the whole marker. The label is everything after the third bar,
// later bars included.
TEST(LocationMarker, ReadsCoordinatesNumberAndLabel) {
  struct Case {
    std::string body;
    std::optional<LocationMarker> location;
  } cases[] = {
      {"[loc]52.5|13.4||", LocationMarker{52.5, 13.4, std::nullopt, "52.50000, 13.40000"}},
      {"[loc]52.5|13.4", LocationMarker{52.5, 13.4, std::nullopt, "52.50000, 13.40000"}},
      {"[loc] -33.9 | 151.2 | 12.5 |Sydney Opera House",
       LocationMarker{-33.9, 151.2, 12.5, "Sydney Opera House"}},
      {"[loc]90|-180|  |Pole|with|bars", LocationMarker{90, -180, std::nullopt, "Pole|with|bars"}},
      {"[loc]91|0||x", std::nullopt},
      {"[loc]0|180.0001||x", std::nullopt},
      {"[loc]nan|0||x", std::nullopt},
      {"[loc]inf|0||x", std::nullopt},
      {"[loc]1|2|abc|x", std::nullopt},
      {"[loc]1", std::nullopt},
      {"[loc]1,5|2||x", std::nullopt},
      {" [loc]1|2||x", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_location_marker(c.body), c.location) << c.body;
}

// The prefix alone satisfies the first function, while the second also needs the found-by wording;
// that wording without the prefix is not enough.
TEST(AuditLine, StartAndFoundByTests) {
  EXPECT_TRUE(starts_with_chat_audit("[chat-audit] pinned a message"));
  EXPECT_FALSE(is_chat_audit_line("[chat-audit] pinned a message"));
  EXPECT_TRUE(is_chat_audit_line("[chat-audit] Ann found you by phone"));
  EXPECT_FALSE(starts_with_chat_audit(" [chat-audit] Ann found you by phone"));
  EXPECT_FALSE(is_chat_audit_line("Ann found you by phone"));
}

}  // namespace
}  // namespace tavik::body_markers
