/*
 * Tests the guarded and unguarded profile writes, then the member count cache. The fixture seeds
 * two group rows and installs a push that only counts its calls, so a test can tell a write that
 * was pushed from one that was not. Each profile test looks at up to three effects: the rows in
 * the signal, the saved rows and the push count.
 */
#include "src/ui/groups_api/channel_profile.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/groups_api/group_cache.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/group_powers.h"

namespace tavik::groups_api {
namespace {

wire::UserGroupRecord row(std::string id, std::string name, std::string bio) {
  wire::UserGroupRecord r;
  r.set_id(std::move(id));
  r.set_name(std::move(name));
  r.set_bio(std::move(bio));
  return r;
}

class ChannelProfile : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    // Sets the signal without saving, which is why the refused write below can expect
    // load_user_groups to be empty.
    USER_GROUPS.set({row("g1", "Cats", "Cat people"), row("g2", "Dogs", "")});
    install_channel_profile_push([this] { ++pushes_; });
  }
  void TearDown() override {
    // The installed push captures this fixture and outlives it, so it has to be removed before the
    // fixture is destroyed.
    install_channel_profile_push(nullptr);
    app_client_store::testing::start_fresh_account();
  }
  int pushes_ = 0;
};

TEST_F(ChannelProfile, WithoutManageChannelsNothingChanges) {
  // Confirms the premise first: the refusal below then comes from the missing power, as the row
  // for g1 does exist.
  EXPECT_FALSE(member_has_power_in_group("tavikaccountid1", "g1", kManageChannelsPower));
  EXPECT_FALSE(update_channel_profile("g1", "Lions", "Lion people"));
  EXPECT_EQ(USER_GROUPS.peek().at(0), row("g1", "Cats", "Cat people"));
  EXPECT_TRUE(load_user_groups().empty()) << "nothing saved";
  EXPECT_EQ(pushes_, 0);
}

TEST_F(ChannelProfile, TheWriteChangesOnlyTheGivenTextsAndPushesOnlyAChange) {
  EXPECT_FALSE(write_channel_profile("g9", "Lions", std::nullopt)) << "no row for the group";

  EXPECT_TRUE(write_channel_profile("g1", "Lions", std::nullopt));
  EXPECT_EQ(USER_GROUPS.peek().at(0), row("g1", "Lions", "Cat people"));
  // The neighbouring row must stay as seeded, since the write saves and sets the whole list.
  EXPECT_EQ(USER_GROUPS.peek().at(1), row("g2", "Dogs", ""));
  EXPECT_EQ(load_user_groups(), USER_GROUPS.peek()) << "saved";
  EXPECT_EQ(pushes_, 1);

  EXPECT_TRUE(write_channel_profile("g2", std::nullopt, "Dog people"));
  EXPECT_EQ(USER_GROUPS.peek().at(1), row("g2", "Dogs", "Dog people"));
  EXPECT_EQ(pushes_, 2);

  // A commit of unchanged text is applied but sends nothing new.
  EXPECT_TRUE(write_channel_profile("g1", "Lions", "Cat people"));
  // Still 2: one push for the rename of g1, one for the description of g2, none for the repeat.
  EXPECT_EQ(pushes_, 2);
}

TEST(GroupCache, AMemberCountIsKnownOnlyOnceCached) {
  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(group_cache_lookup("g1"), std::nullopt);
  GROUP_MEMBER_COUNTS.set({{"g1", 7}});
  EXPECT_EQ(group_cache_lookup("g1"), 7u);
  EXPECT_EQ(group_cache_lookup("g2"), std::nullopt);
  app_client_store::testing::start_fresh_account();
  // Starting a fresh account also has to empty signals that live only in memory, or one account
  // would see the counts of another.
  EXPECT_EQ(group_cache_lookup("g1"), std::nullopt) << "gone with the account";
}

}  // namespace
}  // namespace tavik::groups_api
