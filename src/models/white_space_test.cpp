#include "src/models/white_space.h"

#include <gtest/gtest.h>

#include <string>

#include "src/models/utf8.h"

namespace tavik::models {
namespace {

TEST(WhiteSpace, TrimsUnicodeBlanksAtBothEnds) {
  struct Case {
    std::string text, both, start, end;
  } cases[] = {
      {"", "", "", ""},
      {" \t\r\n", "", "", ""},
      {" a b ", "a b", "a b ", " a b"},
      {"\u00a0\u3000x\u2028\u0085", "x", "x\u2028\u0085", "\u00a0\u3000x"},
      {"\u2000\u200ax\u200b", "x\u200b", "x\u200b", "\u2000\u200ax\u200b"},  // U+200B is no blank
      {"\x1fx\x1f", "\x1fx\x1f", "\x1fx\x1f", "\x1fx\x1f"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trim_white_space(c.text), c.both) << c.text;
    EXPECT_EQ(trim_start_white_space(c.text), c.start) << c.text;
    EXPECT_EQ(trim_end_white_space(c.text), c.end) << c.text;
  }
}

TEST(WhiteSpace, BrokenUtf8IsNeverTrimmedOrMistakenForBlank) {
  // A lone continuation byte, a cut three-byte NBSP-like lead, an overlong
  // space (C0 A0) and an encoded surrogate stop the trim where they stand.
  for (std::string bad : {"\x80", "\xe3\x80", "\xc0\xa0", "\xed\xa0\x80"}) {
    const std::string text = " " + bad + " ";
    EXPECT_EQ(trim_white_space(text), bad);
    EXPECT_FALSE(contains_white_space(bad));
    EXPECT_FALSE(is_valid_utf8(bad));
  }
  EXPECT_TRUE(contains_white_space("a\xff b"));
  EXPECT_FALSE(
      contains_white_space("https://x.example/a\xff"
                           "b"));
}

TEST(Utf8, DecodesFirstAndLastCharacters) {
  EXPECT_EQ(decode_first_char("é!")->code_point, U'é');
  EXPECT_EQ(decode_last_char("!😀")->code_point, U'😀');
  EXPECT_EQ(decode_last_char("!😀")->length, 4u);
  EXPECT_FALSE(decode_last_char("\xf0\x9f\x98"));       // cut short
  EXPECT_FALSE(decode_first_char("\xf4\x90\x80\x80"));  // above U+10FFFF
  EXPECT_TRUE(is_valid_utf8("plain, ünïcödé, 📷"));
}

}  // namespace
}  // namespace tavik::models
