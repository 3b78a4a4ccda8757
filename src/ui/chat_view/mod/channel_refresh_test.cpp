// The channel list of a group whose channel permissions are pending is asked
// for from the chat view's effect, against the stand-in.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/chat_view/mod/chat_view.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_view {
namespace {

using veltra::testing::TestDom;

constexpr const char* kChannel = "0a1b2c3d-0000-4000-8000-00000000abcd";
constexpr const char* kChannelsPath = "/v1/groups/grp-1/channels";

class ChannelRefresh : public api::StandInTest {
 protected:
  static ChatViewProps channel_props() {
    ChatViewProps p;
    p.chat_id = kChannel;
    p.title = "general";
    p.group_id = "grp-1";
    p.is_group = true;
    return p;
  }
  static std::size_t channel_reads() { return stand_in().requests("chat_api", kChannelsPath).size(); }
  // The group list names the group, and the signed-in member agreed to its
  // rules: only the channel's place in the list is pending.
  static void join() {
    groups_api::GroupRecord group;
    group.group_id = "grp-1";
    groups_api::note_server_group_ids({group});
    group_members::set_member_roles_local("grp-1", "tavikaccountid7", {"Agreed"});
  }
};

TEST_F(ChannelRefresh, PendingPermissionsAskOnceForTheGroupsChannels) {
  join();
  TestDom dom(ChatView, channel_props());
  EXPECT_TRUE(dom.find_by_text("Checking your channel permissions\u2026"));
  ASSERT_TRUE(veltra::testing::run_until([] { return channel_reads() > 0; }, std::chrono::seconds(20)));
  ASSERT_TRUE(veltra::testing::run_until(
      [] { return chat_list::GROUP_CHANNELS_CACHE.peek().entries().contains("grp-1"); },
      std::chrono::seconds(20)));
  dom.settle();
  EXPECT_TRUE(dom.find_by_text("Checking your channel permissions\u2026"))
      << "the channel is still not listed";

  // More renders, with the group's list fresh: nothing more is asked.
  groups_api::GROUP_PHOTOS.set({{"grp-1", "https://m.example/p.png"}});
  chat_list::GROUP_CHANNELS_CACHE.with_mut([](chat_list::GroupChannelsCacheMap&) {});
  dom.settle();
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(channel_reads(), 1u);
}

TEST_F(ChannelRefresh, UnknownMembershipAsksForNothing) {
  TestDom dom(ChatView, channel_props());
  EXPECT_TRUE(dom.find_by_text("Checking your group membership\u2026"));
  veltra::testing::run_until([] { return false; }, std::chrono::milliseconds(200));
  EXPECT_EQ(channel_reads(), 0u);
}

}  // namespace
}  // namespace tavik::chat_view
