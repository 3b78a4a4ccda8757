/*
 * Drives subscriptions through set_value and remove_value on the real store, with waiting tasks
 * run by the test event loop. The cases cover how writes map to completions, when dead entries
 * leave the list, and what a write does after its waiting task was destroyed.
 */
#include "client_store/key_subscribers.h"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace app_client_store {
namespace {

using google::protobuf::StringValue;

class KeySubscribers : public ::testing::Test {
 protected:
  // The store is process-wide state, so it is cleared on both sides of each test.
  void SetUp() override { testing::reset_store(); }
  void TearDown() override { testing::reset_store(); }

  static void write(std::string_view key, std::string text) {
    StringValue v;
    v.set_value(std::move(text));
    set_value(key, v);
  }
};

TEST_F(KeySubscribers, EachWriteOfTheKeyCompletesOneNext) {
  veltra::TaskScope scope;
  std::vector<std::string> seen;
  scope.spawn([&]() -> veltra::Task<void> {
    auto sub = subscribe_key("app.chat.me");
    for (;;) {
      co_await sub.next();
      seen.push_back(get_value<StringValue>("app.chat.me")->value());
    }
  });
  // Lets the task subscribe before the first write; a write that finds no entry for its key leaves
  // nothing to complete later.
  veltra::testing::run_until_idle();
  write("app.chat.me", "a");
  veltra::testing::run_until_idle();
  write("app.other", "x");      // another key wakes nobody
  remove_value("app.chat.me");  // removal wakes nobody
  veltra::testing::run_until_idle();
  EXPECT_EQ(seen, std::vector<std::string>{"a"});
  // Writes made while the task is not waiting are not lost: one completion each.
  write("app.chat.me", "b");
  write("app.chat.me", "c");
  veltra::testing::run_until_idle();
  // Two completions, but both read "c": the task first ran after the second write had replaced
  // "b". A completion says that a write happened, not which value it stored.
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "c", "c"}));
}

TEST_F(KeySubscribers, EndedSubscriptionIsDroppedAtTheNextWriteOfItsKey) {
  {
    auto gone = subscribe_key("app.k");
    auto kept = subscribe_key("app.other");
    EXPECT_EQ(testing::key_subscriber_entries(), 2u);
    write("app.k", "1");
  }
  auto live = subscribe_key("app.k");
  // Both entries from the closed block are still listed although their subscriptions are
  // destroyed, and the new one makes three.
  EXPECT_EQ(testing::key_subscriber_entries(), 3u);
  write("app.k", "2");
  EXPECT_EQ(testing::key_subscriber_entries(), 2u);  // "app.other"'s dead entry waits for its own key
  write("app.other", "x");
  EXPECT_EQ(testing::key_subscriber_entries(), 1u);
}

TEST_F(KeySubscribers, DestroyedWaitingTaskIsNotResumed) {
  auto scope = std::make_unique<veltra::TaskScope>();
  bool resumed = false;
  // Declared outside the task, so the subscription outlives it and the write below still notifies
  // a live channel.
  auto sub = subscribe_key("app.k");
  scope->spawn([&]() -> veltra::Task<void> {
    co_await sub.next();
    resumed = true;
  });
  veltra::testing::run_until_idle();
  scope.reset();
  write("app.k", "1");
  veltra::testing::run_until_idle();
  EXPECT_FALSE(resumed);
}

}  // namespace
}  // namespace app_client_store
