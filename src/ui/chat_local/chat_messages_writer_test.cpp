/*
 * Drives the writer against a reset store and reads back both the decoded record and its raw size.
 * The checks cover the expiry and the dropping of old messages, the removal of a refused chat, and
 * the 4 MiB cap at and above its edge. Expected expiries are recomputed from the clock after the
 * write, so they match only while the fixture's virtual clock stands still in between.
 */
#include "src/ui/chat_local/chat_messages_writer.h"

#include <gtest/gtest.h>

#include "client_store/pending_writes.h"
#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/local_store/chat_keep_rule.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::chat_local {
namespace {

using local_store::chat_messages_key;
using local_store::kArchivedChatsKey;
using local_store::kChatCacheLifetimeMs;
using local_store::last_opened_key;
using wire::CachedChatMessages;
using wire::ChatMessage;

constexpr std::int64_t kDayMs = 86'400'000;

class ChatMessagesWriter : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  std::int64_t now_s() const { return models::now_unix_ms() / 1000; }

  ChatMessage message(std::uint32_t id, std::string text, std::int64_t sent_at_ts) const {
    ChatMessage m;
    m.set_id(id);
    m.set_text(std::move(text));
    m.set_sent_at_ts(sent_at_ts);
    return m;
  }
  // Messages whose record (with this run's expiry) encodes to exactly `size`
  // bytes; the first one is small, the others about `chunk` bytes each.
  std::vector<ChatMessage> messages_of_size(std::size_t size, std::size_t chunk) const {
    std::vector<ChatMessage> out{message(1, "first", now_s())};
    CachedChatMessages record;
    // The expiry counts towards the cap, so the trial record carries the one the writer will
    // store.
    record.set_expires_at_ms(expiry());
    *record.add_messages() = out[0];
    // For the cap and 100'000-byte chunks this adds 41 messages; the final one below then
    // overshoots by some 6'000 bytes and is cut back.
    while (record.ByteSizeLong() + chunk + 16 < size) {
      out.push_back(message(static_cast<std::uint32_t>(out.size() + 1), std::string(chunk, 'x'), now_s()));
      *record.add_messages() = out.back();
    }
    out.push_back(message(static_cast<std::uint32_t>(out.size() + 1), std::string(chunk, 'y'), now_s()));
    *record.add_messages() = out.back();
    // Length prefixes grow with the text, so settle the last text's length in steps.
    for (int step = 0; step < 8 && record.ByteSizeLong() != size; ++step) {
      // Signed, because the text may have to shrink: an unsigned difference would wrap.
      const auto diff =
          static_cast<std::ptrdiff_t>(size) - static_cast<std::ptrdiff_t>(record.ByteSizeLong());
      out.back().mutable_text()->resize(
          static_cast<std::size_t>(static_cast<std::ptrdiff_t>(out.back().text().size()) + diff), 'y');
      *record.mutable_messages()->rbegin() = out.back();
    }
    // Without an exact size the two cases at the edge of the cap would prove nothing.
    EXPECT_EQ(record.ByteSizeLong(), size);
    return out;
  }
  std::int64_t expiry() const { return models::now_unix_ms() + kChatCacheLifetimeMs; }

  static std::optional<CachedChatMessages> stored(std::string_view chat) {
    return app_client_store::get_value<CachedChatMessages>(chat_messages_key(chat));
  }
  // Measures the stored bytes, not a new encoding. The result of the lookup is dereferenced, so
  // the chat must have a record.
  static std::size_t stored_size(std::string_view chat) {
    return app_client_store::detail::find_bytes(chat_messages_key(chat))->size();
  }

  // As a member it is built before SetUp and destroyed after TearDown, so both resets run within
  // its lifetime.
  veltra::testing::VirtualClock clock_;
};

TEST_F(ChatMessagesWriter, StoresTheListWithAThirtyDayExpiryLessExpiredMessages) {
  // Send times are in seconds, hence 86'400 to a day: 40 days is past the 30-day rule. A send time
  // of 0 is not taken as old, so message 1 stays.
  write_chat_messages("app-dm:a-b", {message(1, "undated", 0), message(2, "old", now_s() - 40 * 86'400),
                                     message(3, "recent", now_s() - 60)});
  auto record = stored("app-dm:a-b");
  ASSERT_TRUE(record);
  EXPECT_EQ(record->expires_at_ms(), expiry());
  ASSERT_EQ(record->messages_size(), 2);
  EXPECT_EQ(record->messages(0).text(), "undated");
  EXPECT_EQ(record->messages(1).text(), "recent");
}

TEST_F(ChatMessagesWriter, RefusedChatHasItsKeyRemoved) {
  // Shows that the chat is kept until the records below make the rule refuse it, and leaves a key
  // to remove.
  write_chat_messages("g1", {message(1, "hi", now_s())});
  ASSERT_TRUE(stored("g1"));
  store::StringSetValue archived;
  archived.add_values("g1");
  app_client_store::set_value(kArchivedChatsKey, archived);
  store::I64Value opened;
  opened.set_value(models::now_unix_ms() - 30 * kDayMs);
  app_client_store::set_value(last_opened_key("g1"), opened);

  write_chat_messages("g1", {message(1, "hi", now_s())});
  EXPECT_FALSE(stored("g1"));
  // The removal is also recorded as a pending write, not only applied to the local value.
  EXPECT_EQ(app_client_store::pending_writes().at(chat_messages_key("g1")),
            app_client_store::PendingOp::Remove);
}

TEST_F(ChatMessagesWriter, ListsAreCappedAtFourMebibytesDroppingTheOldestFirst) {
  {
    SCOPED_TRACE("exactly the cap is stored whole");
    auto list = messages_of_size(kChatMessagesCapBytes, 100'000);
    const std::size_t count = list.size();
    write_chat_messages("c1", std::move(list));
    EXPECT_EQ(stored("c1")->messages_size(), static_cast<int>(count));
    EXPECT_EQ(stored_size("c1"), kChatMessagesCapBytes);
  }
  {
    SCOPED_TRACE("one byte over loses only the oldest message");
    auto list = messages_of_size(kChatMessagesCapBytes + 1, 100'000);
    const std::size_t count = list.size();
    write_chat_messages("c2", std::move(list));
    // The first message is small but longer than the one byte in excess, so leaving it out is
    // enough and the record starts at id 2.
    auto record = stored("c2");
    ASSERT_EQ(record->messages_size(), static_cast<int>(count - 1));
    EXPECT_EQ(record->messages(0).id(), 2u);
    EXPECT_LE(stored_size("c2"), kChatMessagesCapBytes);
  }
  {
    SCOPED_TRACE("a message larger than the cap leaves an empty list with its expiry");
    // The text alone fills the cap; its tag, its length and the expiry push the record over, so
    // the writer drops the message yet still stores the record.
    write_chat_messages("c3", {message(1, std::string(kChatMessagesCapBytes, 'z'), now_s())});
    auto record = stored("c3");
    ASSERT_TRUE(record);
    EXPECT_EQ(record->messages_size(), 0);
    EXPECT_EQ(record->expires_at_ms(), expiry());
  }
}

}  // namespace
}  // namespace tavik::chat_local
