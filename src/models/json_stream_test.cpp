#include "src/models/json_stream.h"

#include <gtest/gtest.h>

#include <string>

#include "src/models/strict_json.h"

namespace tavik::models {
namespace {

// Whether the whole text is one value, and the reader's error when it is not.
std::string skim(std::string_view text) {
  JsonStreamReader r(text);
  r.skip_value();
  r.finish();
  return r.error();
}

TEST(JsonStreamReader, SkipsEveryWellFormedValue) {
  for (std::string_view text : {"null", " true ", "false", "0", "-0", "12.5e+3", "-1E-2", R"("")",
                                R"("a\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")", "[]", "{}",
                                R"([1,"a",{"b":[null,{}]},[[]]])", R"({"a":1,"a":2})", "\t\r\n[ 1 , 2 ]\n"}) {
    EXPECT_EQ(skim(text), "") << text;
  }
}

TEST(JsonStreamReader, RefusesWhatIsNotJsonAndSaysWhere) {
  struct Case {
    std::string_view text;
    std::string_view error;
  };
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 1"},
      {"nul", "expected value at line 1 column 1"},
      {"01", "trailing characters at line 1 column 2"},
      {"1.", "invalid number at line 1 column 3"},
      {"-", "invalid number at line 1 column 2"},
      {"+1", "expected value at line 1 column 1"},
      {"[1,]", "expected value at line 1 column 4"},
      {"[1 2]", "expected `,` at line 1 column 4"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"{,}", "expected `}` or a key at line 1 column 2"},
      {"{\"a\":1,}", "expected a key at line 1 column 8"},
      {"\"a", "EOF while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character in a string at line 1 column 3"},
      {"\"\\x\"", "invalid escape at line 1 column 3"},
      {"\"\\ud800\"", "lone leading surrogate in a string at line 1 column 8"},
      {"\"\\udc00\"", "lone trailing surrogate in a string at line 1 column 8"},
      {"\"\xC0\x80\"", "invalid unicode in a string at line 1 column 2"},
      {"[\n\n  x]", "expected value at line 3 column 3"},
      {"{} {}", "trailing characters at line 1 column 4"},
  };
  for (const Case& c : cases) EXPECT_EQ(skim(c.text), c.error) << c.text;
}

TEST(JsonStreamReader, BoundsTheNestingOfSkippedValues) {
  const std::string deep_enough = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_EQ(skim(deep_enough), "");
  const std::string too_deep = std::string(kMaxJsonDepth + 1, '[') + std::string(kMaxJsonDepth + 1, ']');
  EXPECT_EQ(skim(too_deep), "recursion limit exceeded at line 1 column 129");
  // Far deeper than the stack would take recursively: refused, not a crash.
  EXPECT_NE(skim(std::string(1'000'000, '[')), "");
}

TEST(JsonStreamReader, WalksMembersAndElementsInOrder) {
  JsonStreamReader r(R"({"a":[1,{}],"b":"x","c":{},"d":true})");
  std::string key, text;
  std::string_view number;
  bool flag = false;
  std::string walked;
  ASSERT_TRUE(r.begin_object());
  while (r.next_member(key)) {
    walked += key + "=";
    switch (r.peek()) {
      case JsonStreamReader::Kind::Array:
        r.begin_array();
        while (r.next_element()) {
          if (r.peek() == JsonStreamReader::Kind::Number) {
            r.read_number(number);
            walked += std::string(number) + ",";
          } else {
            r.skip_value();
            walked += "{},";
          }
        }
        break;
      case JsonStreamReader::Kind::String:
        r.read_string(text);
        walked += text;
        break;
      case JsonStreamReader::Kind::Bool:
        r.read_bool(flag);
        walked += flag ? "true" : "false";
        break;
      default:
        r.skip_value();
        walked += "?";
    }
    walked += ";";
  }
  EXPECT_TRUE(r.finish()) << r.error();
  EXPECT_EQ(walked, "a=1,{},;b=x;c=?;d=true;");
}

TEST(JsonStreamReader, KeepsTheFirstFailure) {
  JsonStreamReader r("[x");
  r.begin_array();
  r.next_element();
  std::string text;
  EXPECT_FALSE(r.read_string(text));
  EXPECT_FALSE(r.fail("later"));
  EXPECT_FALSE(r.finish());
  EXPECT_EQ(r.error(), "expected value at line 1 column 2");
}

}  // namespace
}  // namespace tavik::models
