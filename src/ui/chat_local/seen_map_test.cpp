/*
 * Checks reading a chat's seen map and the rule for noting old messages in it. The reading test
 * goes from an absent map to a stored one and then to damaged bytes under the same key. The noting
 * test moves the time it passes as now_ms forward step by step, so one entry is added, left alone
 * and at last renewed; each step relies on the map the one before it left.
 */
#include "src/ui/chat_local/seen_map.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_local/message_snowflake.h"
#include "src/ui/local_store/store_keys.h"

namespace tavik::chat_local {
namespace {

class SeenMapRead : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
};

TEST_F(SeenMapRead, AbsentOrUnreadableMapIsEmpty) {
  EXPECT_TRUE(decode_seen_map("c").seen().empty());

  SeenMap stored;
  (*stored.mutable_seen())[42] = 1'767'225'600;
  app_client_store::set_value(local_store::seen_key("c"), stored);
  EXPECT_EQ(decode_seen_map("c").seen().at(42), 1'767'225'600);

  // put_bytes places raw bytes under the key, which set_value with a typed record couldn't do for
  // a damaged one.
  app_client_store::detail::put_bytes(local_store::seen_key("c"), "\x0a\x04\x08\x2a\x10");  // entry cut short
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(decode_seen_map("c").seen().empty());
  // The exact text is compared, so the report has to name both the key and the field that failed.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "app_client_store: decode failed for key app.chat.seen.c: "
            "SeenMap.seen: length runs past the end of the record\n");
}

}  // namespace
}  // namespace tavik::chat_local

namespace tavik::chat_local {
namespace {

TEST_F(SeenMapRead, OldMessagesAreNotedOnceAndStoredOnlyOnChange) {
  constexpr std::int64_t kNowMs = 1'767'225'600'000;
  // Builds an id from a time: the milliseconds since the snowflake epoch sit above the low 22
  // bits, which stay zero here.
  const auto id_at = [](std::int64_t unix_ms) { return (unix_ms - kSnowflakeEpochUnixMs) << 22; };
  const std::int64_t forty_days_old = id_at(kNowMs - 40LL * 86'400'000);
  const std::int64_t a_day_old = id_at(kNowMs - 86'400'000);
  const std::string key = local_store::seen_key("c");

  note_old_messages_seen("c", {}, kNowMs);
  // One day is well within the 30 days of kSeenCutoffMs, so this message is too recent to be
  // noted.
  note_old_messages_seen("c", {a_day_old}, kNowMs);
  EXPECT_FALSE(app_client_store::get_value<SeenMap>(key)) << "nothing added: nothing stored";

  // Of the three ids only the one 40 days old qualifies; -5 is skipped because a negative id has
  // no time.
  note_old_messages_seen("c", {forty_days_old, a_day_old, -5}, kNowMs);
  auto seen = decode_seen_map("c").seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.at(forty_days_old), kNowMs / 1000);

  // Seen again a day later: the entry stands, and nothing is written.
  const std::uint64_t writes = app_client_store::write_generation();
  note_old_messages_seen("c", {forty_days_old}, kNowMs + 86'400'000);
  // The cutoff is now 1'764'720'000 and the entry holds 1'767'225'600, so it is neither renewed
  // nor pruned, and the write count stays put.
  EXPECT_EQ(app_client_store::write_generation(), writes);
  EXPECT_EQ(decode_seen_map("c").seen().at(forty_days_old), kNowMs / 1000);

  // Once the entry is behind the cutoff, seeing it again renews it.
  const std::int64_t later = kNowMs + kSeenCutoffMs + 1000;
  // At this time the cutoff is 1'767'225'601, one second past the entry, which is just enough to
  // make it expire.
  note_old_messages_seen("c", {forty_days_old}, later);
  EXPECT_EQ(decode_seen_map("c").seen().at(forty_days_old), later / 1000);
}

}  // namespace
}  // namespace tavik::chat_local
