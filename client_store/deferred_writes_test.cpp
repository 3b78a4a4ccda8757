/*
 * Checks the deferral rules against the real in-memory store, through one key and one fixture. The
 * fixture's write stores whatever value_ holds and counts itself in writes_, so a test can tell
 * when an encoding happened and which value it took. Reading through stored() is itself a use of
 * the bytes and runs a pending write, so the order of reads and counter checks matters.
 */
#include "client_store/deferred_writes.h"

#include <google/protobuf/wrappers.pb.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client_store/key_subscribers.h"
#include "client_store/pending_writes.h"
#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "veltra/spawn.h"
#include "veltra/testing/run.h"

namespace app_client_store {
namespace {

using google::protobuf::StringValue;

constexpr std::string_view kKey = "app.lazy";

class DeferredWrites : public ::testing::Test {
 protected:
  void SetUp() override { testing::reset_store(); }
  void TearDown() override { testing::reset_store(); }

  // Defers the key's write of whatever `value_` holds when it runs.
  void defer() {
    defer_key_write(kKey, [this] {
      ++writes_;
      StringValue v;
      v.set_value(value_);
      set_value(kKey, v);
    });
  }
  static std::optional<std::string> stored() {
    auto v = get_value<StringValue>(kKey);
    return v ? std::optional<std::string>(v->value()) : std::nullopt;
  }

  std::string value_ = "a";
  int writes_ = 0;
};

TEST_F(DeferredWrites, RunOnceBeforeTheBytesAreNeededWithTheLatestValue) {
  const std::uint64_t before = write_generation();
  defer();
  EXPECT_TRUE(pending_writes().contains(kKey)) << "the flush owes the key at once";
  EXPECT_NE(write_generation(), before) << "a reader's memo must look again";
  value_ = "b";
  const std::uint64_t first = write_generation();
  defer();
  // The second defer() finds the first still pending and keeps it, so the generation stays put.
  // The write reads value_ when it runs, which is why the read below gives "b" and not "a".
  EXPECT_EQ(write_generation(), first) << "nobody read the key since the pending deferral";
  EXPECT_EQ(writes_, 0);
  EXPECT_EQ(stored(), "b");
  EXPECT_EQ(stored(), "b");
  EXPECT_EQ(writes_, 1);
  const std::uint64_t read = write_generation();
  defer();
  EXPECT_NE(write_generation(), read) << "the key was read since its last deferral";
  EXPECT_EQ(stored(), "b");

  // A key that exists only through a deferral is listed.
  testing::reset_store();
  writes_ = 0;
  defer();
  // The store was just reset, so the key has no bytes yet. Listing has to run the deferral first,
  // or the key would be missing.
  EXPECT_EQ(keys_with_prefix("app.la"), std::vector<std::string>{std::string(kKey)});
  EXPECT_EQ(writes_, 1);
  defer();
  run_deferred_writes();
  EXPECT_EQ(writes_, 2);
  run_deferred_writes();
  EXPECT_EQ(writes_, 2);
}

TEST_F(DeferredWrites, ANewerWriteOrARemovalOfTheKeyDropsThePendingOne) {
  defer();
  StringValue direct;
  direct.set_value("direct");
  set_value(kKey, direct);
  EXPECT_EQ(stored(), "direct");

  defer();
  remove_value(kKey);
  EXPECT_EQ(stored(), std::nullopt);
  EXPECT_EQ(pending_writes().at(std::string(kKey)), PendingOp::Remove);
  // Neither deferral ran: set_value dropped the first and remove_value the second.
  EXPECT_EQ(writes_, 0);
}

TEST_F(DeferredWrites, WakeTheKeysSubscribersWhenRecordedAndNotAgainWhenRun) {
  veltra::TaskScope scope;
  std::vector<std::string> seen;
  scope.spawn([&]() -> veltra::Task<void> {
    auto sub = subscribe_key(kKey);
    for (;;) {
      co_await sub.next();
      // This read runs the deferral that woke the task, which accounts for the first of the two
      // writes. run_deferred_writes() makes the second before the task wakes for "b".
      seen.push_back(stored().value_or("<none>"));
    }
  });
  veltra::testing::run_until_idle();
  defer();
  veltra::testing::run_until_idle();
  value_ = "b";
  defer();
  run_deferred_writes();
  veltra::testing::run_until_idle();
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(writes_, 2);
}

}  // namespace
}  // namespace app_client_store
