/*
 * Checks parse_own_reactions on literal JSON, with no request involved. One test fixes which emoji
 * survives when a message comes up repeatedly and the two entry forms are mixed; the other fixes
 * the exact error text for each malformed input.
 */
#include "src/ui/chat_history_api/own_reactions_fetch.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tavik::api {
namespace {

// Message 3 comes as "a", "b" and then "d", the last in array form, and "d" wins. The id
// 18446744073709551615 is the largest 64-bit unsigned value, so reading ids as signed or as
// floating point would fail here.
TEST(ParseOwnReactions, KeepsTheLaterEmojiOfAMessageInEitherForm) {
  const auto parsed = parse_own_reactions(
      R"([{"message_snowflake":18446744073709551615,"emoji":"👍"},{"message_snowflake":3,"emoji":"a"},)"
      R"({"message_snowflake":3,"emoji":"b","chat_id":"ignored"},[4,"c"],[3,"d"]])");
  ASSERT_TRUE(parsed) << parsed.error();
  EXPECT_EQ(*parsed, (OwnReactionMap{{3, "d"}, {4, "c"}, {18446744073709551615u, "👍"}}));
  // An empty array is a success with an empty map, not an error.
  EXPECT_EQ(parse_own_reactions("[]"), OwnReactionMap{});
}

TEST(ParseOwnReactions, NamesWhatIsWrong) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The texts are compared whole, so rewording an error in the decoder means changing it here. The
  // case with 7 as second entry also shows that a good first entry does not rescue the result.
  const std::vector<Case> cases = {
      {R"([{"message_snowflake":3}])", "entry 0: missing field `emoji`"},
      {R"([{"emoji":"a"}])", "entry 0: missing field `message_snowflake`"},
      {R"([[3]])", "entry 0: invalid length 1, expected struct MyReactionWire with 2 elements"},
      {R"([[3,"a",5]])", "entry 0: invalid length 3, expected struct MyReactionWire with 2 elements"},
      {R"([[3,"a"],7])", "entry 1: invalid type: integer `7`, expected struct MyReactionWire"},
      {R"([{"message_snowflake":-3,"emoji":"a"}])", "entry 0: invalid type: integer `-3`, expected u64"},
      {R"([{"message_snowflake":"3","emoji":"a"}])", "entry 0: invalid type: string \"3\", expected u64"},
      {R"([{"message_snowflake":3,"emoji":7}])", "entry 0: invalid type: integer `7`, expected a string"},
      {R"({"message_snowflake":3,"emoji":"a"})", "invalid type: map, expected a sequence"},
      {R"([{"message_snowflake":3,"emoji":"a","emoji":"b"}])", "not JSON"},  // a key named twice
      {R"([{"message_snowflake":3,"emoji":"a"})", "not JSON"},               // cut short
  };
  for (const Case& c : cases) {
    const auto parsed = parse_own_reactions(c.text);
    ASSERT_FALSE(parsed) << c.text;
    EXPECT_EQ(parsed.error(), c.error) << c.text;
  }
}

}  // namespace
}  // namespace tavik::api
