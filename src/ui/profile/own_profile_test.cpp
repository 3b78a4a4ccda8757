#include "src/ui/profile/own_profile.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/proto/me_records.pb.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::profile {
namespace {

using local_store::testing::sign_in_as;

class OwnProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid7", "t");
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(OwnProfileTest, ThePhoneComesFromTheRecordElseFromTheLocalFields) {
  PersistedAccountFields local;
  local.set_phone("+6581234567");
  app_client_store::set_value(profile_fields_key("tavikaccountid7"), local);
  EXPECT_EQ(load_own_profile().phone, "+6581234567");

  api::MeResp me;
  me.set_tavikaccountid("tavikaccountid7");
  me.set_phone("+447781123456");
  app_client_store::set_value(local_store::kMeCacheKey, me);
  EXPECT_EQ(load_own_profile().phone, "+447781123456");
}

TEST_F(OwnProfileTest, SavingWritesTheThreeFieldsAndKeepsBioAndCountry) {
  EXPECT_FALSE(load_profile_fields());
  PersistedAccountFields local;
  local.set_bio("Hi");
  local.set_country("Singapore");
  local.set_username("old");
  app_client_store::set_value(profile_fields_key("tavikaccountid7"), local);

  OwnProfile profile;
  profile.display_name = "Anna Lee";
  profile.phone = "+6581234567";
  save_profile_fields(profile);

  const auto saved = load_profile_fields();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->display_name(), "Anna Lee");
  EXPECT_EQ(saved->phone(), "+6581234567");
  EXPECT_EQ(saved->username(), "") << "an absent user name is written empty";
  EXPECT_EQ(saved->bio(), "Hi");
  EXPECT_EQ(saved->country(), "Singapore");
  EXPECT_EQ(PROFILE_FIELDS.peek().display_name, "Anna Lee");
}

}  // namespace
}  // namespace tavik::profile
