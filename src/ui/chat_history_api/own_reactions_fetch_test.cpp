#include "src/ui/chat_history_api/own_reactions_fetch.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavik::api {
namespace {

TEST(ParseOwnReactions, KeepsTheLaterEmojiOfAMessageAndRefusesAnyOtherShape) {
  const auto parsed = parse_own_reactions(
      R"([{"message_snowflake":18446744073709551615,"emoji":"👍"},{"message_snowflake":3,"emoji":"a"},)"
      R"({"message_snowflake":3,"emoji":"b","chat_id":"ignored"}])");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed, (OwnReactionMap{{3, "b"}, {18446744073709551615u, "👍"}}));
  EXPECT_EQ(parse_own_reactions("[]"), OwnReactionMap{});

  const std::vector<std::string> refused = {
      R"({"message_snowflake":3,"emoji":"a"})",     // not a list
      R"([{"message_snowflake":-3,"emoji":"a"}])",  // a negative id
      R"([{"message_snowflake":3.5,"emoji":"a"}])",
      R"([{"message_snowflake":"3","emoji":"a"}])",
      R"([{"message_snowflake":3}])",
      R"([{"message_snowflake":3,"emoji":7}])",
      R"([3])",
      R"([{"message_snowflake":3,"emoji":"a","emoji":"b"}])",  // a key named twice
      R"([{"message_snowflake":3,"emoji":"a"})",               // cut short
  };
  for (const std::string& text : refused) EXPECT_EQ(parse_own_reactions(text), std::nullopt) << text;
}

}  // namespace
}  // namespace tavik::api
