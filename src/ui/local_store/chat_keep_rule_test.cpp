/*
 * Tests the keep rule against a reset store and a virtual clock: first chats outside the archived
 * set, then one archived chat with last-opened times around the 30-day limit.
 */
#include "src/ui/local_store/chat_keep_rule.h"

#include <gtest/gtest.h>

#include <limits>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::local_store {
namespace {

// Thirty of these make 2,592,000,000, the value of kChatCacheLifetimeMs.
constexpr std::int64_t kDayMs = 86'400'000;

class ChatKeepRule : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  // Writes the whole set anew, so a second call replaces the earlier chats.
  static void archive(std::initializer_list<const char*> chats) {
    store::StringSetValue set;
    for (const char* c : chats) set.add_values(c);
    app_client_store::set_value(kArchivedChatsKey, set);
  }
  static void opened_at(std::string_view chat, std::int64_t ms) {
    store::I64Value v;
    v.set_value(ms);
    app_client_store::set_value(last_opened_key(chat), v);
  }

  veltra::testing::VirtualClock clock_;
};

TEST_F(ChatKeepRule, ChatsThatAreNotArchivedAreKeptWithoutLookingFurther) {
  EXPECT_TRUE(keep_chat_locally("app-dm:a-b"));
  archive({"app-dm:other"});
  // An unreadable last-opened time would print a decode line if it were read.
  app_client_store::detail::put_bytes(last_opened_key("app-dm:a-b"), "\xff");
  ::testing::internal::CaptureStderr();
  // The bad bytes sit under this chat's own key, so empty stderr shows that the rule returned
  // before reading them.
  EXPECT_TRUE(keep_chat_locally("app-dm:a-b"));
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(ChatKeepRule, ArchivedChatsAreKeptForThirtyDaysAfterOpening) {
  // The cases one millisecond apart hold only if the clock stands still between this reading and
  // the call.
  const std::int64_t now = clock_.wall_clock_unix_ms();
  struct Case {
    const char* name;
    // None leaves the key absent, which is a different path from a stored 0.
    std::optional<std::int64_t> opened;
    bool kept;
  };
  const Case cases[] = {
      {"never opened", std::nullopt, false},
      {"opened time 0", 0, false},
      {"29 days ago", now - 29 * kDayMs, true},
      {"one millisecond short of 30 days", now - kChatCacheLifetimeMs + 1, true},
      {"exactly 30 days ago", now - kChatCacheLifetimeMs, false},
      {"31 days ago", now - 31 * kDayMs, false},
      {"in the future", now + kDayMs, true},
      {"at the lowest time (age saturates)", std::numeric_limits<std::int64_t>::min(), false},
      {"at the highest time", std::numeric_limits<std::int64_t>::max(), true},
  };
  archive({"g1"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the time left by the previous case. For the lowest time, now minus the minimum would
    // overflow; it saturates to the maximum, far over 30 days, so the chat is not kept.
    app_client_store::remove_value(last_opened_key("g1"));
    if (c.opened) opened_at("g1", *c.opened);
    EXPECT_EQ(keep_chat_locally("g1"), c.kept);
  }
}

}  // namespace
}  // namespace tavik::local_store
