/*
 * Checks the order of messages, the merge of an appended page, the text helpers, the lines added
 * to a chat's cache and the muted set. Message lists are built with a small factory and mostly
 * compared by their local ids, with texts added where two records share an id. The merge is tested
 * against a full sort of the same input rather than against lists written by hand.
 */
#include "src/ui/chat_view/mod/chat_view_helpers.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_view/conversation/conversation.h"
#include "src/ui/chat_view/posting_gate/posting_gate.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::chat_view {
namespace {

// Without a server id the field stays unset instead of becoming 0, because the ordering depends on
// whether the id is present.
wire::ChatMessage msg(std::uint32_t id, std::int64_t sent_at, std::optional<std::int64_t> server_id = {}) {
  wire::ChatMessage m;
  m.set_id(id);
  m.set_sent_at_ts(sent_at);
  if (server_id) m.set_server_message_id(*server_id);
  return m;
}

std::vector<std::uint32_t> ids(const std::vector<wire::ChatMessage>& list) {
  std::vector<std::uint32_t> out;
  for (const auto& m : list) out.push_back(m.id());
  return out;
}

// The store is reset on both sides of a test, so cached messages and muted chats neither arrive
// from an earlier test nor leak into a later one.
class ChatViewHelpers : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(ChatViewHelpers, MessageOrderUsesServerIdsOnlyWhenBothHaveOne) {
  struct Case {
    wire::ChatMessage a, b;
    std::strong_ordering expected;
  };
  // Every send time is 5, which leaves the decision to the ids. In the first pair server ids 100
  // and 200 give "less" although local ids 9 and 1 say the opposite; in the third only one side
  // has a server id, so 9 against 1 gives "greater". Compared as unsigned, -4 would land after 7.
  const Case cases[] = {
      {msg(9, 5, 100), msg(1, 5, 200), std::strong_ordering::less},
      {msg(1, 5, 200), msg(9, 5, 100), std::strong_ordering::greater},
      {msg(9, 5, 100), msg(1, 5), std::strong_ordering::greater},  // unconfirmed: local ids
      {msg(1, 5), msg(2, 5, 1), std::strong_ordering::less},
      {msg(3, 5, -4), msg(1, 5, 7), std::strong_ordering::less},  // signed comparison
  };
  for (const Case& c : cases)
    EXPECT_EQ(message_order(c.a, c.b), c.expected) << c.a.id() << " vs " << c.b.id();
}

TEST_F(ChatViewHelpers, SortIsBySendTimeThenTheTieBreakAndStable) {
  // By time, id 7 (at 5) leads, then the two sent at 10, where server id 200 puts id 2 before id
  // 3, then id 4 (at 20) and the twins at 30.
  std::vector<wire::ChatMessage> list = {msg(4, 20), msg(3, 10, 300), msg(2, 10, 200),
                                         msg(7, 5),  msg(5, 30),      msg(5, 30)};
  // The twins agree in id and time, so only their texts can show whether the sort swapped them.
  list[4].set_text("first");
  list[5].set_text("second");
  sort_messages(list);
  EXPECT_EQ(ids(list), (std::vector<std::uint32_t>{7, 2, 3, 4, 5, 5}));
  EXPECT_EQ(list[4].text(), "first") << "equal records keep their order";
}

TEST_F(ChatViewHelpers, AnAppendedPageIsMergedIntoTheOrderAWholeSortGives) {
  // (list, how many at its start were in order before the rest came), with
  // texts telling equal records apart.
  struct Case {
    const char* what;
    std::vector<wire::ChatMessage> list;
    std::size_t sorted;
  };
  const auto texted = [](wire::ChatMessage m, const char* text) {
    m.set_text(text);
    return m;
  };
  // The count is a hint that may be wrong. In "a held part out of order" the first two rows run
  // 20, 10 despite the count of 2, and the result must still be ids 4, 1, 3, 2. A count of 5 for
  // two rows must not read past the end.
  const Case cases[] = {
      {"an older page", {msg(1, 50, 500), msg(2, 60, 600), msg(9, 10, 100), msg(8, 20, 200)}, 2},
      {"rows between and after the held ones",
       {msg(1, 10, 100), msg(2, 30, 300), msg(7, 40, 400), msg(6, 20, 200), msg(5, 5, 50)},
       2},
      {"equal records keep the held one first",
       {texted(msg(1, 10), "held"), msg(2, 20), texted(msg(1, 10), "appended"), msg(3, 5)},
       2},
      {"a held part out of order", {msg(2, 20), msg(1, 10), msg(4, 5), msg(3, 15)}, 2},
      {"nothing appended", {msg(1, 10), msg(2, 20)}, 2},
      {"nothing held", {msg(2, 20), msg(1, 10)}, 0},
      {"a count past the list", {msg(2, 20), msg(1, 10)}, 5},
  };
  for (const Case& c : cases) {
    // Both functions sort in place, so each gets its own copy of the case's list.
    std::vector<wire::ChatMessage> merged = c.list;
    std::vector<wire::ChatMessage> whole = c.list;
    sort_appended_messages(merged, c.sorted);
    sort_messages(whole);
    // A fatal check, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(ids(merged), ids(whole)) << c.what;
    for (std::size_t i = 0; i < merged.size(); ++i) EXPECT_EQ(merged[i].text(), whole[i].text()) << c.what;
  }
}

TEST_F(ChatViewHelpers, SplitEmojiCharsDropsTheVariationSelector) {
  EXPECT_EQ(split_emoji_chars("\u2764\uFE0F\U0001F600a"),
            (std::vector<std::string>{"\u2764", "\U0001F600", "a"}));
  EXPECT_EQ(split_emoji_chars(""), std::vector<std::string>{});
  EXPECT_EQ(split_emoji_chars("\xff\uFE0F"), std::vector<std::string>{"\xff"}) << "a stray byte is its own";
}

TEST_F(ChatViewHelpers, BlockReasonTexts) {
  EXPECT_EQ(composer_block_notice(2), "The other party has blocked you.");
  EXPECT_EQ(composer_block_notice(3), "You have blocked this user.");
  EXPECT_EQ(composer_block_notice(4), "This group has been locked.");
  ui_flags::MODERATION_STATE.set(ui_flags::ModerationRecord{
      .expires_at_ms = std::nullopt, .appeal = {}, .banned = true, .permanent = true});
  // The unary plus prints the tag as a number; a std::uint8_t would be streamed as a character.
  for (std::uint8_t tag : {0, 1, 5})
    EXPECT_TRUE(composer_block_notice(tag).starts_with("Your account")) << +tag;
  EXPECT_NE(composer_block_notice(0).find("banned"), std::string::npos);
}

TEST_F(ChatViewHelpers, AppendLocalChatLineNumbersAfterTheLargestStoredId) {
  conversation::append_local_chat_line("chat-a", "[chat-audit] one");
  auto stored = chat_local::load_cached_chat_messages("chat-a");
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 1u);
  EXPECT_EQ((*stored)[0].id(), 1u) << "an empty list starts at 1";
  EXPECT_EQ((*stored)[0].time(), "now");
  EXPECT_TRUE((*stored)[0].is_outgoing());
  EXPECT_TRUE((*stored)[0].is_delivered());
  EXPECT_FALSE((*stored)[0].has_server_message_id());
  EXPECT_FALSE((*stored)[0].has_client_nonce());

  // The largest id, 9, is neither last nor equal to the number of rows, so the expected 10 can
  // come only from the maximum plus one. The new line goes to the end and the stored order 9, 4 is
  // left alone.
  chat_local::save_chat_messages_local("chat-b", {msg(9, 100), msg(4, 200)});
  conversation::append_local_chat_line("chat-b", "[chat-audit] two");
  stored = chat_local::load_cached_chat_messages("chat-b");
  ASSERT_TRUE(stored);
  EXPECT_EQ(ids(*stored), (std::vector<std::uint32_t>{9, 4, 10}));
  EXPECT_EQ(stored->back().text(), "[chat-audit] two");
}

TEST_F(ChatViewHelpers, IdentifierSlug) {
  // The é takes two bytes but yields one "_", while the space and the hyphen each give their own.
  EXPECT_EQ(identifier_slug("My Team-Chat 2\u00e9"), "my_team_chat_2_") << "one mark per character";
}

TEST_F(ChatViewHelpers, MutedChatsRoundTripThroughTheStore) {
  EXPECT_TRUE(load_muted_chats().empty());
  save_muted_chats({"chat-a", "chat-b"});
  EXPECT_EQ(load_muted_chats(), (std::set<std::string>{"chat-a", "chat-b"}));
}

}  // namespace
}  // namespace tavik::chat_view
