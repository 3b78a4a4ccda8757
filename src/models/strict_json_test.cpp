#include "src/models/strict_json.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::models {
namespace {

TEST(StrictJson, RefusesAMemberGivenTwiceAtAnyDepth) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {
      {R"({"a":1,"b":2})", true},
      {R"({"a":1,"a":1})", false},
      {R"({"a":{"x":1,"x":2}})", false},
      {R"([{"x":1},{"x":2}])", true},  // one member in each of two objects
      {R"({"x":{"x":1}})", true},      // one name at two depths
      {R"({"a":[{"b":1,"b":2}]})", false},
      {R"({"a":1,})", false},  // not JSON
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_json_strict(c.text).has_value(), c.ok) << c.text;
  EXPECT_EQ(parse_json_strict(R"({"k":1,"k":2})").error(), R"(duplicate member "k")");
}

// A name given twice in the innermost object of the deepest text allowed,
// and in the last of many records of a long list, is still found.
TEST(StrictJson, FindsADoubledMemberAtTheBoundAndAtTheEndOfALongList) {
  std::string deep;
  for (std::size_t i = 1; i < kMaxJsonDepth; ++i) deep += R"({"a":)";
  const std::string closing(kMaxJsonDepth - 1, '}');
  EXPECT_TRUE(parse_json_strict(deep + R"({"x":1,"y":2})" + closing));
  EXPECT_EQ(parse_json_strict(deep + R"({"x":1,"x":2})" + closing).error(), R"(duplicate member "x")");

  std::string list = "[";
  for (int i = 0; i < 50'000; ++i) list += R"({"id":1,"body":"hi"},)";
  EXPECT_TRUE(parse_json_strict(list + R"({"id":2}])"));
  EXPECT_EQ(parse_json_strict(list + R"({"id":2,"body":"a","id":3}])").error(), R"(duplicate member "id")");
}

// The strict reader builds the value itself: it must read exactly what the
// library's own parse reads, for every kind of value and where it sits.
TEST(StrictJson, ReadsTheSameValueAsThePlainParse) {
  const char* texts[] = {
      "0",
      "-0",
      "-12",
      "18446744073709551615",
      "9223372036854775807",
      "-9223372036854775808",
      "1.5e300",
      "-2.25E-3",
      "true",
      "false",
      "null",
      R"("")",
      R"("a\"b\\c\u00e9\ud83d\ude00\n")",
      "[]",
      "{}",
      " [ 1 , [ ] , { } ] ",
      R"({"a":[1,{"b":[{"c":null}]},"x"],"d":{"e":{}},"f":-1.0})",
      R"([{"x":1},{"x":2},{"x":{"x":[3]}}])",
      R"({"":1,"\u0000":2,"é":3})",
  };
  for (const char* text : texts) {
    const auto strict = parse_json_strict(text);
    ASSERT_TRUE(strict) << text << ": " << strict.error();
    const auto plain = nlohmann::json::parse(text);
    EXPECT_EQ(*strict, plain) << text;
    EXPECT_EQ(strict->type(), plain.type()) << text;
    EXPECT_EQ(strict->dump(), plain.dump()) << text;
  }
  // What the library refuses is refused too, with the library's words.
  for (const char* text : {"", "[1,]", "{\"a\"}", "[1] 2", "[\"\\x\"]", "nul", "1e400"}) {
    const auto strict = parse_json_strict(text);
    ASSERT_FALSE(strict) << text;
    EXPECT_TRUE(nlohmann::json::parse(text, nullptr, false).is_discarded()) << text;
    EXPECT_NE(strict.error().find("[json.exception."), std::string::npos) << text << ": " << strict.error();
  }
}

std::string nested(std::size_t depth, std::string_view open = "[", std::string_view close = "]") {
  std::string text;
  for (std::size_t i = 0; i < depth; ++i) text += open;
  text += "1";
  for (std::size_t i = 0; i < depth; ++i) text += close;
  return text;
}

// A deep value would end the program in the first copy or dump() of it.
TEST(BoundedJson, RefusesNestingBeyondTheBoundBeforeBuildingAnything) {
  struct Case {
    std::string text;
    bool ok;
  };
  const std::string objects_at_bound = [] {
    std::string text;
    for (std::size_t i = 0; i < kMaxJsonDepth; ++i) text += R"({"a":)";
    text += "1" + std::string(kMaxJsonDepth, '}');
    return text;
  }();
  const Case cases[] = {
      {nested(kMaxJsonDepth), true},
      {nested(kMaxJsonDepth + 1), false},
      {objects_at_bound, true},
      {R"({"b":)" + objects_at_bound + "}", false},
      {nested(1'000'000), false},
      {nested(100'000) + "]]]]", false},  // unbalanced too: still refused by depth
      // Brackets inside strings, after an escaped quote too, are text.
      {"[" + std::string(R"("\"[[[[[[[[")") + "," + nested(kMaxJsonDepth - 1) + "]", true},
      {"\"" + std::string(500'000, '[') + "\"", true},
      // The library stops reading at a zero byte; what follows it still counts.
      {std::string("1\0", 2) + nested(kMaxJsonDepth + 1), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_json_bounded(c.text).has_value(), c.ok) << c.text.substr(0, 40);
    EXPECT_EQ(parse_json_strict(c.text).has_value(), c.ok) << c.text.substr(0, 40);
    EXPECT_EQ(parse_json_or_discarded(c.text, "a test text").is_discarded(), !c.ok) << c.text.substr(0, 40);
  }
  EXPECT_EQ(parse_json_bounded(nested(1'000'000)).error(), "nested deeper than 128 levels");
  EXPECT_EQ(parse_json_strict(nested(1'000'000, "{\"k\":", "}")).error(), "nested deeper than 128 levels");
}

TEST(BoundedJson, KeepsTheLastOfAMemberGivenTwice) {
  auto value = parse_json_bounded(R"({"k":1,"k":2})");
  ASSERT_TRUE(value);
  EXPECT_EQ((*value)["k"], 2);
  EXPECT_FALSE(parse_json_bounded("{"));
}

}  // namespace
}  // namespace tavik::models
