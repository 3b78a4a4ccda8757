// The small per-chat records: the last-delivered mark, the cached channel ids
// of a group and the channel that holds a message of a group.
#include <gtest/gtest.h>

#include "client_store/pending_writes.h"
#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/group_channel_ids.h"
#include "src/ui/chat_local/last_delivered.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {
namespace {

class ChatLocalRecords : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  // Starts another fresh account, so that the records of one test do not reach the next.
  void TearDown() override { SetUp(); }
};

TEST_F(ChatLocalRecords, LastDeliveredOnlyRises) {
  // `stored` is the mark before the bump and `after` the one expected; `written` says whether the
  // bump itself may queue a write. With 7 stored, 5 and 7 leave the store untouched and 9 replaces
  // it. With no mark, 0 and -3 must not create one, while 1 does.
  struct Case {
    std::optional<std::int64_t> stored;
    std::int64_t bump;
    std::optional<std::int64_t> after;
    bool written;
  } cases[] = {
      {7, 5, 7, false},
      {7, 7, 7, false},
      {7, 9, 9, true},
      {std::nullopt, 0, std::nullopt, false},
      {std::nullopt, -3, std::nullopt, false},
      {std::nullopt, 1, 1, true},
  };
  const std::string key = local_store::last_delivered_key("c");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bump);
    // The cases share one key, so the mark of the case before has to go.
    app_client_store::remove_value(key);
    if (c.stored) {
      store::I64Value v;
      v.set_value(*c.stored);
      app_client_store::set_value(key, v);
    }
    // Drops the writes queued by the setup above, so that the check below sees only what the bump
    // queued.
    app_client_store::take_pending_writes();
    bump_last_delivered("c", c.bump);
    auto after = app_client_store::get_value<store::I64Value>(key);
    EXPECT_EQ(after ? std::optional(after->value()) : std::nullopt, c.after);
    EXPECT_EQ(app_client_store::pending_writes().contains(key), c.written);
  }
}

TEST_F(ChatLocalRecords, LastDeliveredFollowsWhatOthersDidToTheStore) {
  const std::string key = local_store::last_delivered_key("c");
  // Dereferences without a check, so it may be called only while the mark exists.
  const auto stored = [&] { return app_client_store::get_value<store::I64Value>(key)->value(); };
  // 4 comes after 9 and is ignored; the mark goes 3, 9, 12. The bump of "d" has its own key and
  // leaves it there.
  for (std::int64_t id : {3, 9, 4, 12}) bump_last_delivered("c", id);
  bump_last_delivered("d", 2);
  EXPECT_EQ(stored(), 12);

  app_client_store::remove_value(key);
  // 5 is below the 12 bumped before, so it is stored only if the removal was noticed.
  bump_last_delivered("c", 5);
  EXPECT_EQ(stored(), 5) << "a removed mark is none";

  store::I64Value higher;
  higher.set_value(20);
  app_client_store::set_value(key, higher);
  app_client_store::take_pending_writes();
  bump_last_delivered("c", 12);
  EXPECT_EQ(stored(), 20);
  EXPECT_FALSE(app_client_store::pending_writes().contains(key));

  store::I64Value lower;
  lower.set_value(10);
  app_client_store::set_value(key, lower);
  app_client_store::set_value(local_store::last_delivered_key("e"), higher);  // another key moves on
  // 11 lies between the lowered mark 10 and the earlier 20: judged against a remembered 20 it
  // would be ignored.
  bump_last_delivered("c", 11);
  EXPECT_EQ(stored(), 11) << "a mark lowered by another writer is read again";

  app_client_store::testing::reset_store();  // the store alone starts over
  // 3 is below the 11 stored last, so it takes hold only if nothing of that mark outlives the
  // reset.
  bump_last_delivered("c", 3);
  EXPECT_EQ(stored(), 3);
}

TEST_F(ChatLocalRecords, GroupChannelIdsAreTrimmedSortedAndDistinct) {
  chat_list::GroupChannelsCacheMap cache;
  auto& channels = (*cache.mutable_entries())["g1"];
  // " b" trims to "b" and merges with the other "b"; the empty and the blank id are dropped, which
  // leaves "a" and "b".
  for (const char* id : {" b", "a", "b", "", " \t"}) channels.add_entries()->set_channel_uuid(id);
  (*cache.mutable_entries())["g2"].add_entries()->set_channel_uuid("z");
  app_client_store::set_value(chat_list::kGroupChannelsCacheKey, cache);
  // The map was put straight into the store, so the signals are reset for the next read to start
  // from it.
  veltra::reset_all_global_signals();

  EXPECT_EQ(group_channel_ids("g1"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(group_channel_ids("g2"), std::vector<std::string>{"z"});
  EXPECT_TRUE(group_channel_ids("unknown").empty());
}

TEST_F(ChatLocalRecords, AGroupsMessageLivesInTheChannelWhoseListHoldsIt) {
  chat_list::GroupChannelsCacheMap cache;
  for (const char* id : {"ch-a", "ch-b"})
    (*cache.mutable_entries())["g1"].add_entries()->set_channel_uuid(id);
  app_client_store::set_value(chat_list::kGroupChannelsCacheKey, cache);
  veltra::reset_all_global_signals();
  // Both lists use local id 1 and the same text, so only the server id can tell the channels
  // apart.
  const auto list_of = [](std::int64_t server_id) {
    std::vector<wire::ChatMessage> list(1);
    list[0].set_id(1);
    list[0].set_text("hi");
    list[0].set_server_message_id(server_id);
    return list;
  };
  // Nothing flushes in this test, so the lookup has to find lists that are saved but not yet
  // handed to the store.
  save_chat_messages_local("ch-a", list_of(11));
  save_chat_messages_local("ch-b", list_of(22));

  EXPECT_EQ(chat_holding_message("g1", 22), "ch-b");
  EXPECT_EQ(chat_holding_message("g1", 11), "ch-a");
  EXPECT_EQ(chat_holding_message("g1", 33), std::nullopt) << "no list holds it: no chat to name";
  EXPECT_EQ(chat_holding_message("app-dm:a-b", 33), "app-dm:a-b") << "not a group: its own chat";
}

}  // namespace
}  // namespace tavik::chat_local
