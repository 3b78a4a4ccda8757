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
