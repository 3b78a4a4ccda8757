/*
 * Runs the flush loop, the hook it registers and the client store on a virtual clock, and checks
 * when a saved list and the recency index can be found in the store. A saved list gets there by
 * one of two paths: the loop hands it over 1.5 s after waking, or a store flush round runs the
 * hook sooner. Tests that spawn only the loop see the first path; those that also spawn the
 * store's tasks on a temporary directory see the second. The tasks live in `scope_`, which is
 * dropped and run to idle before the account or the store is replaced.
 */
#include "src/ui/chat_local/chat_local_flush.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "client_store/flush_hook.h"
#include "client_store/init.h"
#include "client_store/pending_writes.h"
#include "client_store/store_map.h"
#include "client_store/store_ready.h"
#include "client_store/store_tasks.h"
#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/chat_cache.h"
#include "src/ui/chat_local/recency_index.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::chat_local {
namespace {

namespace fs = std::filesystem;
using veltra::testing::run_until_idle;
using wire::ChatMessage;

class ChatLocalFlush : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override {
    // The loop never completes by itself, so dropping the scope is what ends it; the idle run lets
    // that finish before the account changes.
    scope_.reset();
    run_until_idle();
    SetUp();
  }

  ChatMessage message(std::string text) const {
    ChatMessage m;
    m.set_text(std::move(text));
    m.set_sent_at_ts(models::now_unix_ms() / 1000);
    return m;
  }
  static bool stored(std::string_view chat) {
    // Looks in the store's map, so a list still waiting in the pending lists counts as not stored.
    return app_client_store::detail::find_bytes(local_store::chat_messages_key(chat)) != nullptr;
  }

  // Declared before `scope_` and so destroyed after it: the clock outlives tasks that sleep on it.
  veltra::testing::VirtualClock clock_;
  std::unique_ptr<veltra::TaskScope> scope_ = std::make_unique<veltra::TaskScope>();
};

TEST_F(ChatLocalFlush, TheLoopSleepsWithoutATimerUntilAListIsSavedAndHandsItOverAfterOneAndAHalfSeconds) {
  scope_->spawn(flush_chat_local_loop());
  run_until_idle();
  EXPECT_EQ(clock_.pending_timers(), 0u);
  // No store flush task runs in this test, so the flush this save asks for does not come and only
  // the loop can hand the list over.
  save_chat_messages_local("a", {message("1")});
  clock_.advance(1'000);
  save_chat_messages_local("b", {message("2")});  // joins the round "a" started
  // 1,000 + 499 = 1,499 ms after "a" was saved, one short of the delay.
  clock_.advance(499);
  EXPECT_FALSE(stored("a"));
  clock_.advance(1);
  EXPECT_TRUE(stored("a"));
  EXPECT_TRUE(stored("b"));
  EXPECT_EQ(clock_.pending_timers(), 0u);

  // However long the quiet, the next save is handed over as quickly.
  clock_.advance(600'000);
  save_chat_messages_local("c", {message("3")});
  clock_.advance(1'500);
  EXPECT_TRUE(stored("c"));
}

TEST_F(ChatLocalFlush, WithTheStoreFlushRunningASavedListIsWrittenWithinHalfASecond) {
  // mkdtemp writes the final name over the X's, so this has to be a writable array.
  char tmpl[] = "/tmp/tavik-chat-local-test-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  setenv("TAVIK_DATA_DIR", dir.c_str(), 1);
  app_client_store::init("app-chat-store");
  scope_->spawn(app_client_store::hydrate_store());
  scope_->spawn(app_client_store::store_flush_task());
  scope_->spawn(flush_chat_local_loop());
  run_until_idle();
  ASSERT_TRUE(app_client_store::store_ready());
  EXPECT_EQ(clock_.pending_timers(), 0u);

  save_chat_messages_local("a", {message("1")});
  clock_.advance(500);  // the store's round runs the hook
  EXPECT_TRUE(app_client_store::pending_writes().empty());
  EXPECT_TRUE(stored("a"));
  EXPECT_TRUE(app_client_store::detail::find_bytes(local_store::kRecencyIndexKey));
  clock_.advance(1'000);  // the loop's own round finds nothing left
  EXPECT_EQ(clock_.pending_timers(), 0u);

  // A change of the recency index alone asks the store as well.
  touch_chat_recency("a", models::now_unix_ms() / 1000 + 60);
  run_until_idle();
  // The one timer is the store's round: the loop waits for list saves, and a recency change does
  // not notify it.
  EXPECT_EQ(clock_.pending_timers(), 1u);
  clock_.advance(500);
  EXPECT_EQ(clock_.pending_timers(), 0u);

  // The tasks end first, so that none still uses the store or the directory while they are taken
  // down.
  scope_.reset();
  run_until_idle();
  app_client_store::testing::reset_store();
  unsetenv("TAVIK_DATA_DIR");
  fs::remove_all(dir);
}

TEST_F(ChatLocalFlush, TheLoopLeavesTheRecencyIndexToTheHookItRegisters) {
  scope_->spawn(flush_chat_local_loop());
  run_until_idle();
  save_chat_messages_local("a", {message("1")});
  clock_.advance(1'500);
  EXPECT_TRUE(stored("a"));
  // The loop writes lists only, and no store round has run the hook, so the changed index is still
  // just in memory.
  EXPECT_FALSE(app_client_store::detail::find_bytes(local_store::kRecencyIndexKey));
  app_client_store::run_flush_hook();
  EXPECT_TRUE(app_client_store::detail::find_bytes(local_store::kRecencyIndexKey));
}

TEST_F(ChatLocalFlush, AChatListAndItsRecencyComeBackIdenticalAfterARestart) {
  char tmpl[] = "/tmp/tavik-chat-local-test-XXXXXX";
  const fs::path dir = mkdtemp(tmpl);
  setenv("TAVIK_DATA_DIR", dir.c_str(), 1);
  // Called twice on the same directory: first with nothing stored, then to hydrate what the first
  // run wrote.
  auto start = [&] {
    app_client_store::init("app-chat-store");
    scope_ = std::make_unique<veltra::TaskScope>();
    scope_->spawn(app_client_store::hydrate_store());
    scope_->spawn(app_client_store::store_flush_task());
    scope_->spawn(flush_chat_local_loop());
    run_until_idle();
    ASSERT_TRUE(app_client_store::store_ready());
  };
  start();

  std::vector<ChatMessage> list;
  ChatMessage full = message("full [voice:abc]");
  full.set_id(7);
  full.set_time("09:15");
  full.set_is_outgoing(true);
  full.set_is_delivered(true);
  full.set_reply_to("");  // present though empty
  auto* reaction = full.add_reactions();
  reaction->set_emoji("\U0001F600");
  reaction->add_tavikaccountid("tavikaccountid1");
  reaction->add_tavikaccountid("tavikaccountid2");
  full.set_source_chat_id("app-dm:tavikaccountid1-tavikaccountid2");
  full.set_source_message_id(-5);
  full.set_delivered_at_ts(full.sent_at_ts() + 1);
  full.set_sender_id("tavikaccountid1");
  full.set_sender_name("One");
  // 2^40 does not fit in 32 bits, so narrowing it anywhere on the way would change the value.
  full.set_server_message_id(std::int64_t{1} << 40);
  full.set_client_nonce("0123456789abcdef0123456789abcdef");
  full.set_censored(true);
  list.push_back(full);
  ChatMessage undated;  // no send time: never expires
  undated.set_text("undated");
  list.push_back(undated);
  const std::string chat = "app-dm:tavikaccountid1-tavikaccountid2";
  save_chat_messages_local(chat, list);
  clock_.advance(500);  // one store round: its hook hands the list and the recency index over

  scope_.reset();
  run_until_idle();
  // Starts without the first run's account state, so the list and the index below have to come
  // from the directory.
  app_client_store::testing::start_fresh_account();
  start();

  const auto back = load_cached_chat_messages(chat);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ((*back)[i].SerializeAsString(), list[i].SerializeAsString()) << i;
    // The getter returns "" for an empty and for an absent reply_to; only the presence bit tells
    // them apart.
    EXPECT_TRUE((*back)[i].has_reply_to() == list[i].has_reply_to());
  }
  ASSERT_TRUE(app_client_store::detail::find_bytes(local_store::kRecencyIndexKey));
  // The value is in Unix seconds, as in the recency index. The later delivered_at_ts does not
  // raise it, nor does the undated message.
  EXPECT_EQ(chat_last_activity_ms(chat), full.sent_at_ts());

  scope_.reset();
  run_until_idle();
  app_client_store::testing::reset_store();
  unsetenv("TAVIK_DATA_DIR");
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tavik::chat_local
