/*
 * Covers the path from a server answer to a local record: the time held in an id, the conversion
 * of a row, the grouping of reactions and the decoding of a whole answer. The conversion tests
 * share a fixture that starts a fresh account around each test, since the shown time depends on
 * the device offset. The snowflake and decoding tests need no such state and stand outside it.
 */
#include "src/ui/chat_local/message_from_row.h"

#include <gtest/gtest.h>

#include <limits>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/state/device_time/device_time.h"

namespace tavik::chat_local {
namespace {

using wire::ChatMessage;
using wire::MessageRow;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

TEST(MessageSnowflake, HighBitsCountMillisecondsFromTheStartOf2024) {
  struct Case {
    std::int64_t id;
    std::int64_t unix_ms;
    std::int64_t unix_seconds;
  } cases[] = {
      {0, 1'704'067'200'000, 1'704'067'200},
      {(std::int64_t{1} << 22) - 1, 1'704'067'200'000, 1'704'067'200},  // low bits carry no time
      {std::int64_t{1'500} << 22, 1'704'067'201'500, 1'704'067'201},
      {-1, 1'704'067'199'999, 1'704'067'199},  // arithmetic shift
      {kMax, 1'704'067'200'000 + (std::int64_t{1} << 41) - 1, 3'903'090'455},
      // Before 1970: seconds truncate toward zero.
      {kMin, 1'704'067'200'000 - (std::int64_t{1} << 41), -494'956'055},
  };
  // For kMin the sum is 1'704'067'200'000 - 2'199'023'255'552 = -494'956'055'552 ms. Dividing
  // drops the last 552 ms toward zero, where rounding down would give -494'956'056.
  for (const Case& c : cases) {
    EXPECT_EQ(snowflake_unix_ms(c.id), c.unix_ms) << c.id;
    EXPECT_EQ(snowflake_unix_seconds(c.id), c.unix_seconds) << c.id;
  }
}

class ChatMessageFromRow : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { SetUp(); }

  static MessageRow row(std::int64_t id, std::string author) {
    MessageRow r;
    r.set_message_id(id);
    r.set_author_id(std::move(author));
    r.set_body("hello [voice:x]");
    return r;
  }
};

TEST_F(ChatMessageFromRow, CarriesTheRowWithItsSnowflakeTimes) {
  // Id 0 stands for the first moment of 2024, which makes the expected times easy to read, and it
  // also shows that a zero id is carried over as present.
  MessageRow r = row(0, "tavikaccountid2");
  r.set_kind("text");
  r.set_reply_to(99);
  r.set_client_nonce("0123456789abcdef0123456789abcdef");
  r.set_source_chat_id("app-dm:a-b");
  r.set_source_msg_id(77);
  r.set_edited_at("2024-01-01T00:00:01Z");
  r.set_censored(true);

  const ChatMessage m = chat_message_from_row(r, 5, std::nullopt);
  EXPECT_EQ(m.id(), 5u);
  EXPECT_EQ(m.text(), "hello [voice:x]");
  // Midnight UTC, so this holds only while the device offset is zero.
  EXPECT_EQ(m.time(), "00:00");
  EXPECT_FALSE(m.is_outgoing());
  EXPECT_TRUE(m.is_delivered());
  // The row names message 99, but the conversion sees one row and cannot know that message's text.
  // merge_fetched_rows fills the quote in afterwards, from the whole list.
  EXPECT_FALSE(m.has_reply_to());
  EXPECT_EQ(m.source_chat_id(), "app-dm:a-b");
  EXPECT_FALSE(m.has_source_message_id());  // the row's forward message id stays behind
  EXPECT_EQ(m.sent_at_ts(), 1'704'067'200);
  EXPECT_EQ(m.delivered_at_ts(), 1'704'067'200);
  EXPECT_EQ(m.sender_id(), "tavikaccountid2");
  EXPECT_FALSE(m.has_sender_name());
  EXPECT_EQ(m.server_message_id(), 0);
  EXPECT_TRUE(m.has_server_message_id());
  EXPECT_FALSE(m.has_client_nonce());
  EXPECT_TRUE(m.censored());

  // The time of day is shown in the device offset.
  device_time::DEVICE_TZ_OFFSET_MINUTES.set(90);
  // 3'600'000 ms after midnight is 01:00 UTC, and an offset of 90 minutes makes it 02:30.
  EXPECT_EQ(chat_message_from_row(row(std::int64_t{3'600'000} << 22, ""), 1, std::nullopt).time(), "02:30");
}

TEST_F(ChatMessageFromRow, ReactionsKeepSortedDistinctUsersAndDropEmptyOnes) {
  MessageRow r = row(1, "tavikaccountid2");
  auto& reactions = *r.mutable_reactions();
  // "b" comes twice and out of order, so the result needs both the sort and the removal of
  // repeats.
  for (const char* user : {"b", "a", "b"}) reactions["\U0001F44D"].add_tavikaccountid(user);
  // Indexing the map is enough to create the entry, here with an empty account list.
  reactions["\u2764"];  // nobody
  const ChatMessage m = chat_message_from_row(r, 1, std::nullopt);
  ASSERT_EQ(m.reactions_size(), 1);
  EXPECT_EQ(m.reactions(0).emoji(), "\U0001F44D");
  EXPECT_EQ(std::vector<std::string>(m.reactions(0).tavikaccountid().begin(),
                                     m.reactions(0).tavikaccountid().end()),
            (std::vector<std::string>{"a", "b"}));
}

TEST_F(ChatMessageFromRow, GroupRowReactionsGoInEmojiOrderWithTheirDistinctAccounts) {
  MessageRow r = row(1, "tavikaccountid2");
  auto& reactions = *r.mutable_reactions();
  // This emoji is added first but expected second: in UTF-8 both start with f0 9f, then 98 follows
  // here and 91 in U+1F44D, so byte order puts U+1F44D ahead.
  for (const char* user : {"c", "c"}) reactions["\U0001F602"].add_tavikaccountid(user);
  for (const char* user : {"z", "y"}) reactions["\U0001F44D"].add_tavikaccountid(user);
  reactions["\u2764"];  // nobody
  const auto grouped = group_row_reactions(r);
  ASSERT_EQ(grouped.size(), 2u);
  EXPECT_EQ(grouped[0].emoji(), "\U0001F44D");
  EXPECT_EQ(std::vector<std::string>(grouped[0].tavikaccountid().begin(), grouped[0].tavikaccountid().end()),
            (std::vector<std::string>{"y", "z"}));
  EXPECT_EQ(grouped[1].emoji(), "\U0001F602");
  EXPECT_EQ(grouped[1].tavikaccountid_size(), 1);
  // A row without reactions gives an empty list.
  EXPECT_TRUE(group_row_reactions(row(2, "a")).empty());
}

// The comparison is exact, so a leading space in the own id is enough to make the message
// incoming. The pair of empty ids is the case where plain equality would wrongly say outgoing.
TEST_F(ChatMessageFromRow, OutgoingOnlyForTheGivenNonEmptyOwnAccount) {
  struct Case {
    std::string author;
    std::optional<std::string_view> own;
    bool outgoing;
  } cases[] = {
      {"tavikaccountid2", "tavikaccountid2", true},
      {"tavikaccountid2", "tavikaccountid3", false},
      {"tavikaccountid2", std::nullopt, false},
      {"", std::nullopt, false},
      {"", "", false},
      {"tavikaccountid2", " tavikaccountid2", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chat_message_from_row(row(1, c.author), 1, c.own).is_outgoing(), c.outgoing)
        << c.author << " / " << c.own.value_or("<none>");
  }
}

TEST(ListMessagesResponse, DecodesOrNamesTheFailingField) {
  wire::ListMessagesResponse response;
  response.add_messages()->set_body("hi");
  // A cursor of 0 must survive the round trip as present, so that a reader can tell it from an
  // answer without a cursor.
  response.set_next_cursor(0);
  auto decoded = decode_list_messages_response(response.SerializeAsString());
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->messages(0).body(), "hi");
  EXPECT_TRUE(decoded->has_next_cursor());

  // messages[0].body holds a byte that is not UTF-8.
  const std::string bad("\x0a\x03\x1a\x01\xff", 5);
  auto failed = decode_list_messages_response(bad);
  ASSERT_FALSE(failed);
  // The text has to name the failing field and also the field that holds its record, which
  // together give the path to the bad value.
  const std::string text = failed.error().text();
  EXPECT_NE(text.find("MessageRow.body"), std::string::npos) << text;
  EXPECT_NE(text.find("ListMessagesResponse.messages"), std::string::npos) << text;
}

}  // namespace
}  // namespace tavik::chat_local
