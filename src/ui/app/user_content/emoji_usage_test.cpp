/*
 * Checks how stored counts become the signal's first value, going through the store key instead of
 * calling the loader directly.
 */
#include "src/ui/app/user_content/emoji_usage.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/proto/value_records.pb.h"

namespace tavik::user_content {
namespace {

TEST(EmojiUsage, StoredCountsKeepTheirLow32BitsAndAbsentIsEmpty) {
  app_client_store::testing::start_fresh_account();
  EXPECT_TRUE(EMOJI_USAGE.peek().empty());
  store::I64MapValue stored;
  (*stored.mutable_entries())["\U0001F600"] = 2;
  (*stored.mutable_entries())["\u2764"] = (std::int64_t{1} << 32) + 3;
  app_client_store::set_value(kEmojiUsageKey, stored);
  // The first peek already fixed the signal's value from the empty store; the reset makes the next
  // peek load again.
  veltra::reset_all_global_signals();
  EXPECT_EQ(EMOJI_USAGE.peek(), (EmojiUsage{{"\U0001F600", 2}, {"\u2764", 3}}));
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::user_content
