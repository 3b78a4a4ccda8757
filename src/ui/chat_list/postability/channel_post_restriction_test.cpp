#include "src/ui/chat_list/postability/channel_post_restriction.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/group_lists.h"

namespace tavik::postability {
namespace {

constexpr const char* kChannel = "0a1b2c3d-0000-4000-8000-00000000abcd";
constexpr const char* kUnknownChannel = "0a1b2c3d-0000-4000-8000-00000000ffff";

class ChannelPostRestriction : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  static void cache_channel(const std::string& group, const std::string& channel) {
    chat_list::GroupChannelsCacheMap cache;
    (*cache.mutable_entries())[group].add_entries()->set_channel_uuid(channel);
    chat_list::GROUP_CHANNELS_CACHE.set(cache);
  }
  static void join(const std::string& group) {
    wire::UserGroupRecord row;
    row.set_id(group);
    groups_api::USER_GROUPS.set({row});
  }
};

TEST_F(ChannelPostRestriction, ChatsOutsideAnyGroupArePostable) {
  EXPECT_EQ(channel_post_restriction("", "app-dm:tavikaccountid1-tavikaccountid2"), PostRestriction{});
  EXPECT_EQ(channel_post_restriction("  ", kChannel), PostRestriction{}) << "no cached group holds it";
}

TEST_F(ChannelPostRestriction, MembershipIsUnknownUntilTheGroupIsTheUsers) {
  cache_channel("grp-1", kChannel);
  EXPECT_EQ(channel_post_restriction("", kChannel), (PostRestriction{2, 0}))
      << "group found from the channel";
  EXPECT_EQ(channel_post_restriction(" grp-1 ", kChannel), (PostRestriction{2, 0}));
  join("grp-1");
  EXPECT_EQ(channel_post_restriction("", kChannel), PostRestriction{});
  EXPECT_EQ(channel_post_restriction("grp-1", "welcome-lobby"), (PostRestriction{1, 4}));
  EXPECT_EQ(channel_post_restriction("grp-1", "agree"), (PostRestriction{1, 4}));
  EXPECT_EQ(channel_post_restriction("grp-1", "Agree"), PostRestriction{}) << "the lobby key is exact";
  EXPECT_EQ(channel_post_restriction("grp-1", kUnknownChannel), (PostRestriction{2, 1}));
}

TEST_F(ChannelPostRestriction, GroupOfChannelTrimsAndNeedsACachedRecord) {
  cache_channel("grp-1", kChannel);
  EXPECT_EQ(group_of_channel(std::string(" ") + kChannel + " "), "grp-1");
  EXPECT_EQ(group_of_channel(kUnknownChannel), std::nullopt);
  EXPECT_EQ(group_of_channel("  "), std::nullopt);
}

}  // namespace
}  // namespace tavik::postability
