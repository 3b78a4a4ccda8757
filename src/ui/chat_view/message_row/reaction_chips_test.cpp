/*
 * Checks merged_reaction_chips in two tests: a table of counts and chip order, and the ways a chip
 * becomes the user's. Both build their messages with one helper and pass "chat" as the row's chat.
 */
#include "src/ui/chat_view/message_row/reaction_chips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::chat_view::message_row {
namespace {

constexpr const char* kLaugh = "\U0001F602";
constexpr const char* kThumb = "\U0001F44D";
constexpr const char* kHeart = "\u2764\uFE0F";
constexpr const char* kOwn = "tavikaccountid7";

// The message has local id 5 and no server or source id, so a test sets each further key it needs.
// A repeated emoji becomes a second reaction entry, not a longer list.
wire::ChatMessage with_reactions(std::vector<std::pair<std::string, std::vector<std::string>>> lists) {
  wire::ChatMessage m;
  m.set_id(5);
  for (auto& [emoji, ids] : lists) {
    auto* r = m.add_reactions();
    r->set_emoji(emoji);
    for (auto& id : ids) r->add_tavikaccountid(id);
  }
  return m;
}

TEST(MergedReactionChips, CountDistinctAccountsInEmojiByteOrder) {
  struct Case {
    const char* what;
    wire::ChatMessage message;
    api::ReactionIndex pending;
    std::vector<ReactionChip> chips;
  };
  wire::ChatMessage served = with_reactions({{kLaugh, {"a"}}});
  served.set_server_message_id(900);
  // The copy keeps server id 900, so both pending keys fit this message and its case shows that
  // the source wins.
  wire::ChatMessage forwarded = served;
  forwarded.set_source_chat_id("app-dm:x-y");
  forwarded.set_source_message_id(44);
  // An unset server id reads as 0, so the case with a pending entry under 0 shows that presence
  // decides, not the value.
  wire::ChatMessage local_only = with_reactions({});
  const std::vector<Case> cases = {
      {"two by two, one by one",
       with_reactions({{kLaugh, {"a", "b"}}, {kThumb, {"c"}}}),
       {},
       {{kThumb, 1, false}, {kLaugh, 2, false}}},
      {"an account listed twice",
       with_reactions({{kLaugh, {"a", "a"}}, {kLaugh, {"a"}}}),
       {},
       {{kLaugh, 1, false}}},
      {"empty lists", with_reactions({{kLaugh, {}}}), {}, {}},
      {"pending raises a count and adds a chip",
       served,
       {{{"chat", 900}, {{kLaugh, {"a", "b"}}, {kHeart, {"c"}}}}},
       {{kHeart, 1, false}, {kLaugh, 2, false}}},
      {"pending of the source, not of the row's chat",
       forwarded,
       {{{"chat", 900}, {{kThumb, {"z"}}}}, {{"app-dm:x-y", 44}, {{kHeart, {"c"}}}}},
       {{kHeart, 1, false}, {kLaugh, 1, false}}},
      {"no server id: no pending key", local_only, {{{"chat", 0}, {{kThumb, {"z"}}}}}, {}},
  };
  for (const Case& c : cases) {
    // `mine` is empty and no list names the own account, so the expected chips are all unmarked.
    EXPECT_EQ(merged_reaction_chips(c.message, "chat", c.pending, kOwn, {}), c.chips) << c.what;
  }
}

TEST(MergedReactionChips, MineByTheOwnAccountOrAnyOfTheThreeKeys) {
  wire::ChatMessage m = with_reactions({{kLaugh, {"a"}}, {kThumb, {kOwn}}});
  m.set_server_message_id((std::int64_t{1} << 40) + 900);  // kept as its low 32 bits
  m.set_source_chat_id("src");
  m.set_source_message_id(44);
  const auto chips = merged_reaction_chips(m, "chat", {}, kOwn, {});
  // Stops the test before the indexing below could run past the end. The thumb sorts first, so it
  // is chips[0] and the laughing face chips[1].
  ASSERT_EQ(chips.size(), 2u);
  EXPECT_TRUE(chips[0].mine) << "the own account in the message's list";
  EXPECT_FALSE(chips[1].mine);
  EXPECT_FALSE(merged_reaction_chips(m, "chat", {}, "", {})[0].mine) << "nobody signed in";
  // The source, server and local keys, each tried alone. 2^40 is a multiple of 2^32, so the server
  // id 2^40 + 900 is found as 900.
  const std::vector<user_content::MyReaction> keys = {
      {"src", 44, kLaugh}, {"chat", 900, kLaugh}, {"chat", 5, kLaugh}};
  for (const auto& key : keys) {
    EXPECT_TRUE(merged_reaction_chips(m, "chat", {}, kOwn, {key})[1].mine) << key.chat_id << key.msg_id;
  }
  // Each of these two misses by one part of the local key: first the chat, then the emoji.
  EXPECT_FALSE(merged_reaction_chips(m, "chat", {}, kOwn, {{"other", 5, kLaugh}})[1].mine);
  EXPECT_FALSE(merged_reaction_chips(m, "chat", {}, kOwn, {{"chat", 5, kHeart}})[1].mine);
}

}  // namespace
}  // namespace tavik::chat_view::message_row
