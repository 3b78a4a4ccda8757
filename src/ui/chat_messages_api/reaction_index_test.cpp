/*
 * Feeds pages of rows to index_row_reactions and compares the whole index with the expected one,
 * so a stray entry fails as surely as a missing one. The calls build on each other: each step
 * starts from the index the previous one left.
 */
#include "src/ui/chat_messages_api/reaction_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veltra/vdom/global_signal.h"

namespace tavik::api {
namespace {

wire::MessageRow row(std::int64_t id, const std::map<std::string, std::vector<std::string>>& reactions) {
  wire::MessageRow r;
  r.set_message_id(id);
  for (const auto& [emoji, users] : reactions) {
    auto& entry = (*r.mutable_reactions())[emoji];
    for (const std::string& user : users) entry.add_tavikaccountid(user);
  }
  return r;
}

class ReactionIndexTest : public ::testing::Test {
 protected:
  // The index is global to the process, so it is emptied on both sides of a test to keep entries
  // from leaking between tests.
  void SetUp() override { veltra::reset_all_global_signals(); }
  void TearDown() override { veltra::reset_all_global_signals(); }
};

TEST_F(ReactionIndexTest, EachFetchedPageReplacesTheEntriesOfItsRows) {
  // Only rows 10 and 11 may reach the index; ids 0 and -4 are skipped although they carry
  // reactions.
  const std::vector<wire::MessageRow> page = {
      row(10, {{"👍", {"tavikaccountid3", "tavikaccountid7"}}, {"🔥", {"tavikaccountid3"}}}),
      row(11, {{"😂", {"tavikaccountid9"}}}),
      row(0, {{"👍", {"tavikaccountid1"}}}),
      row(-4, {{"👍", {"tavikaccountid1"}}}),
  };
  index_row_reactions("c1", page);
  const ReactionIndex expected = {
      {{"c1", 10}, {{"👍", {"tavikaccountid3", "tavikaccountid7"}}, {"🔥", {"tavikaccountid3"}}}},
      {{"c1", 11}, {{"😂", {"tavikaccountid9"}}}},
  };
  EXPECT_EQ(REACTION_INDEX.peek(), expected);

  index_row_reactions("c1", page);
  EXPECT_EQ(REACTION_INDEX.peek(), expected) << "the same page twice changes nothing";

  index_row_reactions("c2", {row(10, {{"❤️", {"tavikaccountid5"}}})});
  // Row 10 comes without reactions and loses its entry in c1, while message 10 of c2 stays, since
  // the chat id is part of the key.
  index_row_reactions("c1", {row(10, {}), row(11, {{"😂", {"tavikaccountid9", "tavikaccountid2"}}})});
  EXPECT_EQ(REACTION_INDEX.peek(), (ReactionIndex{
                                       {{"c1", 11}, {{"😂", {"tavikaccountid9", "tavikaccountid2"}}}},
                                       {{"c2", 10}, {{"❤️", {"tavikaccountid5"}}}},
                                   }));

  // An empty chat id and an empty page both return early, so the two entries remain.
  index_row_reactions("", page);
  index_row_reactions("c3", {});
  EXPECT_EQ(REACTION_INDEX.peek().size(), 2u);

  veltra::reset_all_global_signals();
  EXPECT_TRUE(REACTION_INDEX.peek().empty()) << "sign-out empties it";
}

}  // namespace
}  // namespace tavik::api
