#include "src/ui/chat_list/group_channels_sync/group_channels_sync.h"

#include <gtest/gtest.h>

#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::group_channels_sync {
namespace {

using GroupChannels = api::StandInTest;

TEST_F(GroupChannels, RefreshReplacesTheCachedChannelsOnlyOnSuccess) {
  stand_in().put_state("groups/g8/channels", {{"count", 2}});
  run(refresh_group_channels_task("g8"));
  ASSERT_EQ(chat_list::GROUP_CHANNELS_CACHE.peek().entries().at("g8").entries_size(), 2);

  // The second read meets a status 500, so the two records seen below can only come from the first
  // read.
  stand_in().add_fault({{"service", "chat_api"}, {"path", "/v1/groups/g8/channels"}, {"status", 500}});
  run(refresh_group_channels_task("g8"));
  EXPECT_EQ(chat_list::GROUP_CHANNELS_CACHE.peek().entries().at("g8").entries_size(), 2);
  // The reset drops the values in memory. The next peek has to load from the store, which shows
  // that the refresh was also saved.
  veltra::reset_all_global_signals();
  EXPECT_EQ(chat_list::GROUP_CHANNELS_CACHE.peek().entries().at("g8").entries_size(), 2) << "stored";
}

}  // namespace
}  // namespace tavik::group_channels_sync
