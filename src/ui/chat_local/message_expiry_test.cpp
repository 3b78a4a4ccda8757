/*
 * Puts a seen map in the store, runs one mixed list through the age filter and compares what is
 * left. The cases sit on both sides of the cutoff second, for the send time as well as for the
 * seen time.
 */
#include "src/ui/chat_local/message_expiry.h"

#include <gtest/gtest.h>

#include "client_store/testing/reset_store.h"
#include "client_store/typed_access.h"
#include "src/models/clock.h"
#include "src/ui/chat_local/seen_map.h"
#include "src/ui/local_store/store_keys.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::chat_local {
namespace {

using wire::ChatMessage;

class MessageExpiry : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }

  // The test and the filter each work out the cutoff from the current time, so both must read the
  // same second or the cases next to the cutoff would flip.
  veltra::testing::VirtualClock clock_;
};

TEST_F(MessageExpiry, KeepsUndatedRecentAndRecentlySeenMessagesInOrder) {
  const std::int64_t cutoff = (models::now_unix_ms() - kMessageAgeLimitMs) / 1000;
  // The cutoff is already 30 days back, so 10 days more make 40.
  const std::int64_t forty_days_ago = cutoff - 10 * 86'400;
  SeenMap seen;
  (*seen.mutable_seen())[101] = cutoff;      // seen just within 30 days
  (*seen.mutable_seen())[102] = cutoff - 1;  // seen just before
  app_client_store::set_value(local_store::seen_key("chat"), seen);

  struct Case {
    const char* name;
    std::int64_t sent_at_ts;
    std::optional<std::int64_t> server_id;
    bool kept;
  };
  // Id 103 has no entry in the seen map. The negative time shows that only 0 counts as undated.
  const Case cases[] = {
      {"undated", 0, std::nullopt, true},
      {"sent at the cutoff", cutoff, std::nullopt, true},
      {"sent one second before the cutoff", cutoff - 1, std::nullopt, false},
      {"old without a server id", forty_days_ago, std::nullopt, false},
      {"old, seen within 30 days", forty_days_ago, 101, true},
      {"old, seen before that", forty_days_ago, 102, false},
      {"old, never seen", forty_days_ago, 103, false},
      {"negative send time", -5, std::nullopt, false},
      {"recent", cutoff + 86'400, std::nullopt, true},
  };
  std::vector<ChatMessage> messages;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    ChatMessage m;
    // The case name travels as the message text, so the final comparison checks order as well as
    // membership, and a mismatch names its case.
    m.set_text(c.name);
    m.set_sent_at_ts(c.sent_at_ts);
    if (c.server_id) m.set_server_message_id(*c.server_id);
    messages.push_back(m);
    if (c.kept) expected.emplace_back(c.name);
  }
  std::vector<std::string> kept;
  for (const ChatMessage& m : drop_expired_cached_messages("chat", std::move(messages)))
    kept.push_back(m.text());
  EXPECT_EQ(kept, expected);
}

}  // namespace
}  // namespace tavik::chat_local
