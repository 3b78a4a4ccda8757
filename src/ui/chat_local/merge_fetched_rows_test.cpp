/*
 * Runs two merges against the store and reads the list back, to check that replies get the text of
 * the message they name.
 */
#include "src/ui/chat_local/merge_fetched_rows.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_local/chat_cache.h"

namespace tavik::chat_local {
namespace {

constexpr const char* kChat = "app-dm:tavikaccountid1-tavikaccountid2";

// The small number becomes the time part of the id: row 2 gets 8'388'608, which is 2 ms after the
// start of 2024.
wire::MessageRow row(std::int64_t id, const char* body) {
  wire::MessageRow r;
  r.set_message_id(id << 22);
  r.set_author_id("tavikaccountid2");
  r.set_body(body);
  return r;
}

class MergeFetchedRows : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// A reply quotes the message it names, whether that came in an earlier page
// or in the same one; a reply to a message nobody holds quotes nothing.
TEST_F(MergeFetchedRows, RepliesQuoteTheMessageTheyName) {
  google::protobuf::RepeatedPtrField<wire::MessageRow> first;
  *first.Add() = row(1, "See you soon");
  ASSERT_EQ(merge_fetched_rows(kChat, first, "tavikaccountid1"), 1u);

  google::protobuf::RepeatedPtrField<wire::MessageRow> second;
  *second.Add() = row(2, "Perfect");
  // Names the message stored by the first merge, so the quote has to come from the cached list.
  second.Mutable(0)->set_reply_to(std::int64_t{1} << 22);
  *second.Add() = row(3, "Which table?");
  // Names the row added just above, which is not in the store yet when this merge starts.
  second.Mutable(1)->set_reply_to(std::int64_t{2} << 22);
  *second.Add() = row(4, "Lost");
  second.Mutable(2)->set_reply_to(std::int64_t{99} << 22);
  ASSERT_EQ(merge_fetched_rows(kChat, second, "tavikaccountid1"), 3u);

  const auto stored = load_cached_chat_messages(kChat);
  ASSERT_TRUE(stored);
  ASSERT_EQ(stored->size(), 4u);
  // The four rows are milliseconds apart and share one send second, so these positions rest on the
  // server id as the second sort key.
  EXPECT_FALSE((*stored)[0].has_reply_to());
  EXPECT_EQ((*stored)[1].reply_to(), "See you soon");
  EXPECT_EQ((*stored)[2].reply_to(), "Perfect");
  EXPECT_FALSE((*stored)[3].has_reply_to());
}

}  // namespace
}  // namespace tavik::chat_local
