/*
 * Follows the recency index from the store into memory and back. Tests seed the store directly,
 * read through chat_last_activity_ms, raise entries with touch_chat_recency and then ask
 * flush_writes_index whether the change would reach the store. The order matters, because the
 * first read fixes the index for the rest of the test and later seeding has no effect on it.
 */
#include "src/ui/chat_local/recency_index.h"

#include <gtest/gtest.h>

#include "client_store/pending_writes.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/chat_local_flush.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::chat_local {
namespace {

class RecencyIndex : public ::testing::Test {
 protected:
  // The loaded index lives in memory beyond a single test, so each test has to start without one
  // for its own seeding to be read.
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { SetUp(); }

  // Goes to the store and past the index in memory, so it takes effect only before the first read.
  static void store_index(std::initializer_list<std::pair<const char*, std::int64_t>> entries) {
    store::I64MapValue index;
    for (auto [chat, t] : entries) (*index.mutable_entries())[chat] = t;
    app_client_store::set_value(local_store::kRecencyIndexKey, index);
  }
  // Whether a flush now writes the index, i.e. it changed since it was last written.
  static bool flush_writes_index() {
    // Pending writes are emptied first, since store_index may have left one under the same key;
    // what is pending afterwards comes from the flush.
    app_client_store::take_pending_writes();
    flush_chat_local_now();
    return app_client_store::pending_writes().contains(local_store::kRecencyIndexKey);
  }

  veltra::testing::VirtualClock clock_;
};

TEST_F(RecencyIndex, IsLoadedOnceAndOnlyRaised) {
  store_index({{"c", 500}});
  EXPECT_EQ(chat_last_activity_ms("c"), 500);
  store_index({{"c", 900}});  // the store is read on first use only
  EXPECT_EQ(chat_last_activity_ms("c"), 500);

  // Two invalid times, one older than the entry and one equal to it: none may move it from 500.
  for (std::int64_t t : {std::int64_t{0}, std::int64_t{-5}, std::int64_t{499}, std::int64_t{500}}) {
    touch_chat_recency("c", t);
    EXPECT_EQ(chat_last_activity_ms("c"), 500) << t;
  }
  // Neither loading the index nor the touches without effect may count as a change.
  EXPECT_FALSE(flush_writes_index());
  touch_chat_recency("c", 501);
  touch_chat_recency("new", 7);
  EXPECT_TRUE(flush_writes_index());
  EXPECT_FALSE(flush_writes_index());  // written: unchanged again
  auto stored = app_client_store::get_value<store::I64MapValue>(local_store::kRecencyIndexKey);
  EXPECT_EQ(stored->entries().at("c"), 501);
  EXPECT_EQ(stored->entries().at("new"), 7);
}

TEST_F(RecencyIndex, AChatWithoutAnEntryIsDatedByItsNewestMessage) {
  wire::ChatMessage dated;
  dated.set_sent_at_ts(1'767'225'000);
  wire::ChatMessage undated;
  wire::CachedChatMessages record;
  // The record expires 20 days after 1'767'225'600'000 ms.
  record.set_expires_at_ms(1'767'225'600'000 + 20LL * 86'400'000);
  *record.add_messages() = dated;
  *record.add_messages() = undated;
  app_client_store::set_value(local_store::chat_messages_key("stored"), record);

  // The undated message reads as 0 and so loses to the dated one.
  EXPECT_EQ(chat_last_activity_ms("stored"), 1'767'225'000);
  EXPECT_TRUE(flush_writes_index());  // recorded in the index

  save_chat_messages_local("undated", {undated});
  // Here the messages exist but none has a time, while the next chat has no messages at all; both
  // give no activity.
  EXPECT_FALSE(chat_last_activity_ms("undated"));
  EXPECT_FALSE(chat_last_activity_ms("unknown"));
}

}  // namespace
}  // namespace tavik::chat_local
