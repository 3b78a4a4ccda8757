/*
 * Checks that a session saved without naming a key lands under its one fixed key, and that an
 * expiry of 0 stays distinct from no expiry.
 */
#include "src/ui/local_store/account_session_store.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "client_store/testing/reset_store.h"

namespace tavik::local_store {
namespace {

using models::AccountSession;

class AccountSessionStore : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::reset_store(); }
  void TearDown() override { app_client_store::testing::reset_store(); }
};

TEST_F(AccountSessionStore, LivesUnderItsFixedKeyAndKeepsAZeroExpiry) {
  EXPECT_FALSE(app_client_store::get_value<AccountSession>());
  AccountSession session;
  session.set_tavikaccountid("tavikaccountid42");
  session.set_access_token("token");
  // Zero is also what the getter returns for an unset field, so only has_expires_at() can tell the
  // two apart.
  session.set_expires_at(0);
  app_client_store::set_value(session);
  // The empty prefix matches every key, which proves that the write made this entry and no other.
  EXPECT_EQ(app_client_store::keys_with_prefix(""), std::vector<std::string>{"tavikaccountid_session"});
  // Present-but-zero is written: field 5, varint 0.
  EXPECT_NE(app_client_store::detail::find_bytes("tavikaccountid_session")->find(std::string("\x28\x00", 2)),
            std::string::npos);
  auto read = app_client_store::get_value<AccountSession>();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->tavikaccountid(), "tavikaccountid42");
  EXPECT_TRUE(read->has_expires_at());
  EXPECT_EQ(read->expires_at(), 0);

  // The second write must replace the record; merging would bring the old expiry back.
  session.clear_expires_at();
  app_client_store::set_value(session);
  EXPECT_FALSE(app_client_store::get_value<AccountSession>()->has_expires_at());
}

}  // namespace
}  // namespace tavik::local_store
