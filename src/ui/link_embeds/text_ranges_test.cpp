/*
 * Checks the splitter by comparing whole lists of runs, so a wrong boundary, a wrong kind or a
 * lost plain piece fails the case. Loops place each listed character before or after a mention or
 * link, and tables hold the single texts with their expected runs. Both go through one helper that
 * turns the views into owned strings.
 */
#include "src/ui/link_embeds/text_ranges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::link_embeds {
namespace {

using enum TextRangeKind;

struct TextRun {
  TextRangeKind kind;
  std::string text;
  bool operator==(const TextRun&) const = default;
};

// Copies each view into a string, so the runs can be compared and printed without depending on the
// life of the input.
std::vector<TextRun> runs(std::string_view text) {
  std::vector<TextRun> out;
  for (const TextRange& r : detect_text_ranges(text)) out.push_back({r.kind, std::string(r.text)});
  return out;
}

// Prints a run as its kind's number and its text, such as "[1:@ana]" for a mention, because the
// failure message needs a readable form.
std::string show(const std::vector<TextRun>& list) {
  std::string out;
  for (const TextRun& r : list) out += "[" + std::to_string(static_cast<int>(r.kind)) + ":" + r.text + "]";
  return out;
}

struct Case {
  std::string text;
  std::vector<TextRun> expected;
};

void expect_all(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    const auto got = runs(c.text);
    EXPECT_EQ(got, c.expected) << "text: " << c.text << "\n got: " << show(got);
  }
}

TEST(DetectTextRanges, MentionAfterEachAllowedCharacterAndNotElsewhere) {
  expect_all({{"@ana", {{Mention, "@ana"}}}, {"", {}}, {"@", {{Plain, "@"}}}, {"@ ana", {{Plain, "@ ana"}}}});
  for (const char before : std::string(" \t\n!\"'(,./:;>?")) {
    const std::string text = std::string("x") + before + "@bo_1";
    // The text is "x", the tested character, then the mention, so the first two bytes are the
    // plain run before it.
    EXPECT_EQ(runs(text), (std::vector<TextRun>{{Plain, text.substr(0, 2)}, {Mention, "@bo_1"}})) << text;
  }
  // "<" is in this list though it may stand before a link: the two sets of allowed characters
  // differ.
  for (const char before : std::string("a9_)<@-*")) {
    const std::string text = std::string("x") + before + "@bo";
    EXPECT_EQ(runs(text), (std::vector<TextRun>{{Plain, text}})) << text;
  }
  expect_all({{"mail ana@host.test", {{Plain, "mail ana@host.test"}}},
              {"@ana-bo", {{Mention, "@ana"}, {Plain, "-bo"}}},
              {"@caf\xC3\xA9", {{Mention, "@caf"}, {Plain, "\xC3\xA9"}}}});
}

TEST(DetectTextRanges, LinkStartsAfterItsOwnCharactersAndEndsAtEachTerminator) {
  for (const char before : std::string(" \t\n\"'(,:;<>")) {
    const std::string text = std::string("x") + before + "https://a.test/p";
    EXPECT_EQ(runs(text), (std::vector<TextRun>{{Plain, text.substr(0, 2)}, {Link, "https://a.test/p"}}))
        << text;
  }
  // "." "!" "/" and "?" allow a mention after them but not a link, and ")" allows only a phone
  // number.
  for (const char before : std::string("a.!/?)")) {
    const std::string text = std::string("x") + before + "http://a.test";
    EXPECT_EQ(runs(text), (std::vector<TextRun>{{Plain, text}})) << text;
  }
  for (const char end : std::string(" \t\n\"'<>`")) {
    const std::string text = std::string("http://a.test/x?y=1") + end + "z";
    EXPECT_EQ(runs(text),
              (std::vector<TextRun>{{Link, "http://a.test/x?y=1"}, {Plain, std::string(1, end) + "z"}}))
        << text;
  }
  // A closing parenthesis is no terminator and stays in the link. Non-ASCII bytes do not end a
  // link either; only the ASCII blank does in that row.
  expect_all({
      {"https://", {{Plain, "https://"}}},
      {"HTTPS://a.test", {{Plain, "HTTPS://a.test"}}},
      {"ftp://a.test", {{Plain, "ftp://a.test"}}},
      {"(https://a.test/x)", {{Plain, "("}, {Link, "https://a.test/x)"}}},
      {"https://a.test/\xE2\x80\xA8x y", {{Link, "https://a.test/\xE2\x80\xA8x"}, {Plain, " y"}}},
      {"https://a.test/@ana", {{Link, "https://a.test/@ana"}}},
  });
}

TEST(DetectTextRanges, PhoneNumbers) {
  // In "+ 5550100123" the "+" fails for want of a digit, then the number starts after the blank.
  // In "++5550100123" the first "+" has no digit after it, and the second "+" and the digits
  // follow characters that may not stand before a number.
  expect_all({
      {"+65 6123 4567", {{Phone, "+65 6123 4567"}}},
      {"call 555-0100-22 now", {{Plain, "call "}, {Phone, "555-0100-22"}, {Plain, " now"}}},
      {"(home)+1 555 010 0199", {{Plain, "(home)"}, {Phone, "+1 555 010 0199"}}},
      {"tel:5550100123", {{Plain, "tel:"}, {Phone, "5550100123"}}},
      {"5550100 - ", {{Phone, "5550100"}, {Plain, " - "}}},
      {"123456", {{Plain, "123456"}}},                           // too few digits
      {"1234567890123456", {{Plain, "1234567890123456"}}},       // too many
      {"ab5550100123", {{Plain, "ab5550100123"}}},               // inside a word
      {"+ 5550100123", {{Plain, "+ "}, {Phone, "5550100123"}}},  // "+" must touch a digit
      {"++5550100123", {{Plain, "++5550100123"}}},
  });
}

TEST(DetectTextRanges, MentionSpaceLinkGivesFourRunsInOrder) {
  expect_all({
      {"hi @ana https://a.test/x.png",
       {{Plain, "hi "}, {Mention, "@ana"}, {Plain, " "}, {Link, "https://a.test/x.png"}}},
      {"@ana https://a.test", {{Mention, "@ana"}, {Plain, " "}, {Link, "https://a.test"}}},
  });
}

}  // namespace
}  // namespace tavik::link_embeds
