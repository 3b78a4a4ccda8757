/*
 * Checks which members and fields the two parsers keep, which they read as absent and which texts
 * they refuse as a whole.
 */
#include "src/ui/read_state_api/me_view_state.h"

#include <gtest/gtest.h>

#include <string>

namespace tavik::api {
namespace {

TEST(MeViewState, ReadCursorsKeepWhatReadsAndDropWhatDoesNot) {
  // Chat b holds text and null, c a number above the signed range and a fraction; d and e are no
  // objects.
  auto cursors = parse_read_cursors(R"({
      "a": {"last_snowflake": 9, "last_opened_at_ms": 12},
      "b": {"last_snowflake": "9", "last_opened_at_ms": null},
      "c": {"last_snowflake": 18446744073709551615, "last_opened_at_ms": 1.5},
      "d": 7, "e": [], "f": {}})");
  ASSERT_TRUE(cursors);
  // b, c and f stay as entries without values, while d and e are gone.
  EXPECT_EQ(
      *cursors,
      (ReadCursors{{"a", {.last_snowflake = 9, .last_opened_at_ms = 12}}, {"b", {}}, {"c", {}}, {"f", {}}}));
  EXPECT_EQ(parse_read_cursors(R"({"a": {"last_snowflake": -3}})")->at("a").last_snowflake, -3);
  EXPECT_EQ(parse_read_cursors(R"({"a": {"last_snowflake": 9223372036854775807}})")->at("a").last_snowflake,
            INT64_MAX);

  // The fourth text repeats a key; strict parsing refuses it although both values are equal.
  for (const char* refused : {"[]", "7", "not json", R"({"a": {}, "a": {}})", ""})
    EXPECT_FALSE(parse_read_cursors(refused)) << refused;
}

TEST(MeViewState, ChatViewFlagsAreEachOptional) {
  auto states = parse_chat_view_states(
      R"({"a": {"pinned": true}, "b": {"archived": false, "spammed": true}, "c": {"pinned": 1}, "d": null})");
  ASSERT_TRUE(states);
  // The 1 in c is a number and no boolean, so pinned is absent there.
  EXPECT_EQ(*states, (ChatViewStates{{"a", {.pinned = true, .archived = std::nullopt}},
                                     {"b", {.pinned = std::nullopt, .archived = false}},
                                     {"c", {}}}));
  EXPECT_FALSE(parse_chat_view_states(R"({"a": {"pinned": true, "pinned": false}})"));
}

}  // namespace
}  // namespace tavik::api
