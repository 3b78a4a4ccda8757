#include "src/models/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace tavik::models {
namespace {

TEST(Utf8, CountsAndCutsScalarValues) {
  struct Case {
    std::string text;
    std::size_t count;
    std::size_t first_two_bytes;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"ab", 2, 2},
      {"\u00e9\u00e9\u00e9", 3, 4},  // two bytes each
      {"\U0001F600x", 2, 5},         // an astral character is one
      {"a\xff"
       "b",
       3, 2},              // a stray byte counts as one
      {"\xe2\x82", 2, 2},  // a cut-off sequence: byte by byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(char_count(c.text), c.count) << c.text;
    EXPECT_EQ(first_chars(c.text, 2).size(), c.first_two_bytes) << c.text;
  }
  EXPECT_EQ(first_chars("abc", 0), "");
  EXPECT_EQ(first_chars("abc", 10), "abc");
}

TEST(Utf8, ShortensOnACharacterBoundary) {
  const std::pair<std::string, std::string> cases[] = {
      {"abc", "abc"},   {"abcd", "abc…"}, {"ééé", "ééé"},  // six bytes, three characters: whole
      {"éééé", "ééé…"},                                    // never half a character
      {"😀😀😀😀", "😀😀😀…"}, {"abÿÿ", "abÿ…"},                  // a stray byte counts as one
  };
  for (const auto& [text, cut] : cases) EXPECT_EQ(shortened(text, 3), cut) << text;
  const std::string huge(4 * 1024 * 1024, 'x');
  EXPECT_EQ(shortened(huge, 300), std::string(300, 'x') + "…");
}

TEST(Utf8, RepairsEachStrayByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"oops é", "oops é"},
      {"bad\xff", "bad\uFFFD"},
      {"\xc3", "\uFFFD"},                        // a sequence cut short
      {"\xe0\x80\x80x", "\uFFFD\uFFFD\uFFFDx"},  // overlong
      {"\xed\xa0\x80", "\uFFFD\uFFFD\uFFFD"},    // a surrogate
  };
  for (const auto& [text, repaired] : cases) EXPECT_EQ(repaired_utf8(text), repaired) << text;
}

TEST(Utf8, FindsTheValidPrefixAcrossItsAsciiRuns) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"", 0},
      {"plain ascii, longer than eight bytes", 36},
      {std::string(64, 'a'), 64},               // ends where a run of 32 ends
      {"eight by\xffyz", 8},                    // the stray byte right after a whole word
      {"seven b\xc3\xa9 then more ascii", 25},  // a character across a word's edge
      {"ends cut \xe2\x82", 9},
      {"\xf0\x9f\x98\x82 ok", 7},
  };
  for (const auto& [text, prefix] : cases) {
    EXPECT_EQ(valid_utf8_prefix(text), prefix) << text;
    EXPECT_EQ(is_valid_utf8(text), prefix == text.size()) << text;
  }
}

}  // namespace
}  // namespace tavik::models
