#include "src/models/strict_json.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tavik::models
