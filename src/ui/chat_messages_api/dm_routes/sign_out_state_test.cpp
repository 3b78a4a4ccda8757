// Sign-out: what one account leaves in memory must not reach the next one.
// Sign-out wipes the account's store keys and resets every global signal and
// GlobalState; the fixture's fresh-account reset does both.

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "src/ui/chat_messages_api/dm_routes/dm_routes.h"
#include "src/ui/chat_messages_api/dm_routes/resolve_dm_room.h"
#include "src/ui/chat_messages_api/send_chat.h"
#include "src/ui/chat_messages_api/send_order.h"
#include "src/ui/chat_messages_api/testing/send_path_fixture.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "veltra/spawn.h"

namespace tavik::api {
namespace {

using local_store::testing::sign_in_as;
using SignOut = SendPathTest;

constexpr const char* kProvisional = "app-id-dm:tavikaccountid7-tavikaccountid9";

TEST_F(SignOut, TheNextAccountStartsClean) {
  // A send still on the wire when the account signs out.
  stand_in().add_fault({{"path", "/v1/messages"}, {"action", "hang"}});
  auto old_send = std::make_unique<veltra::TaskScope>();
  old_send->spawn([]() -> veltra::Task<void> {
    co_await send_chat_kind(kChannel, "hello", std::nullopt, std::nullopt, "nonce-of-the-old-account");
  });
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return stand_in().requests("chat_api", "/v1/messages").size() == 1; }, std::chrono::seconds(20)));
  ASSERT_EQ(chat_sends_queued(kChannel), 1u);

  // DM routes, a failed room resolution, a name the service did not know and
  // queued profile prefetches.
  set_friend_graph_handles({{"nine", "tavikaccountid9"}});
  remember_dm_peer_hint(kProvisional, "username", "nine", "");
  testing::record_dm_resolve_failure(kProvisional, ResolveDmError::of(ResolveDmError::Kind::NetworkError));
  EXPECT_FALSE(run(fetch_account_by_slug("ghost")));
  request_profile_by_id("tavikaccountid9");
  ASSERT_TRUE(friend_graph_account_for_handle("nine"));
  ASSERT_TRUE(recorded_dm_hint(kProvisional));
  ASSERT_EQ(testing::dm_resolve_backoff_size(), 1u);
  ASSERT_TRUE(is_missing_slug("ghost"));
  ASSERT_EQ(testing::pending_profile_ids(), 1u);

  app_client_store::testing::start_fresh_account();
  sign_in_as("tavikaccountid8", "next-account-token");

  EXPECT_FALSE(friend_graph_account_for_handle("nine"));
  EXPECT_FALSE(recorded_dm_hint(kProvisional));
  EXPECT_EQ(testing::dm_resolve_backoff_size(), 0u);
  EXPECT_FALSE(is_missing_slug("ghost"));
  EXPECT_EQ(testing::pending_profile_ids(), 0u);
  EXPECT_EQ(chat_sends_queued(kChannel), 0u) << "the chat's turn went with the old account";

  // The same text from the next account is its own send, not a duplicate,
  // and it does not wait for the old account's send; when that one ends it
  // gives back only its own turn and its own mark.
  auto next_send = std::make_unique<veltra::TaskScope>();
  next_send->spawn([]() -> veltra::Task<void> {
    co_await send_chat_kind(kChannel, "hello", std::nullopt, std::nullopt, "nonce-of-the-next-account");
  });
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return stand_in().requests("chat_api", "/v1/messages").size() == 2; }, std::chrono::seconds(20)));
  old_send.reset();
  EXPECT_EQ(chat_sends_queued(kChannel), 1u) << "the next account's send still holds the chat's turn";
  next_send.reset();
  EXPECT_EQ(chat_sends_queued(kChannel), 0u);
}

}  // namespace
}  // namespace tavik::api
