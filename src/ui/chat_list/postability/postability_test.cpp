#include "src/ui/chat_list/postability/postability.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/app/group_members/group_members.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/local_store/testing/sign_in.h"

namespace tavik::postability {
namespace {

using local_store::testing::sign_in_as;

class Postability : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    sign_in_as("tavikaccountid1");
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  static void roles(std::vector<std::string> held) {
    group_members::MEMBER_ROLES.set({{"g1::tavikaccountid1", std::move(held)}});
  }
};

TEST_F(Postability, ViewingNeedsTheAgreedRoleThenTheChannelsAccess) {
  groups_api::ChannelAccess open;
  open.view_all = true;
  groups_api::ChannelAccess mods;
  mods.view_roles = {"mod"};
  groups_api::CHANNEL_ACCESS.set({{"c-open", open}, {"c-mods", mods}, {"c-none", {}}});
  const struct {
    const char* group;
    const char* channel;
    std::vector<std::string> held;
    bool visible;
  } cases[] = {
      {"", "c-mods", {}, true},             // no group
      {"g1", " welcome-lobby ", {}, true},  // the lobby
      {"g1", "agree", {}, true},
      {"g1", "c-free", {}, false},         // not agreed yet
      {"g1", "c-free", {"Agreed"}, true},  // no entry: open to all
      {"g1", "c-open", {"Agreed"}, true},
      {"g1", "c-mods", {"Agreed"}, false},
      {"g1", "c-mods", {"Agreed", "mod"}, true},
      {"g1", "c-none", {"Agreed", "mod"}, false},
  };
  for (const auto& c : cases) {
    roles(c.held);
    EXPECT_EQ(can_view_channel(c.group, c.channel), c.visible) << c.group << "/" << c.channel;
  }
}

TEST_F(Postability, AnOpenGroupShowsEveryChannelByItsNewestSource) {
  EXPECT_FALSE(group_open_flag("g1"));
  note_group_open_flag("g1", "list", {.revision = 3, .open = true});
  note_group_open_flag("g1", "config", {.revision = 2, .open = false});
  EXPECT_TRUE(can_view_channel("g1", "c-mods"));
  note_group_open_flag("g1", "config", {.revision = 4, .open = false});
  EXPECT_FALSE(group_open_flag("g1"));
}

TEST_F(Postability, TheOwnRolesAreWrittenSortedOnceAndOnlyForAnAccountKey) {
  group_members::set_member_roles_local("g1", "tavikaccountid1", {"Mod", "Agreed", "Mod"});
  EXPECT_EQ(group_members::MEMBER_ROLES.peek().at("g1::tavikaccountid1"),
            (std::vector<std::string>{"Agreed", "Mod"}));
  EXPECT_TRUE(can_view_channel("g1", "general"));
  group_members::set_member_roles_local("g1", "avery", {"Agreed"});
  group_members::set_member_roles_local("", "tavikaccountid1", {"Agreed"});
  EXPECT_EQ(group_members::MEMBER_ROLES.peek().size(), 1u) << "no orphan key";
}

TEST_F(Postability, TheStoredGroupRecordReportsTheOpenFlagAndANewerSourceWins) {
  EXPECT_FALSE(group_open_flag("g1"));
  wire::UserGroupRecord row;
  row.set_id("g1");
  row.set_searchable(true);
  row.set_searchability_revision(4);
  groups_api::USER_GROUPS.set({row});
  EXPECT_TRUE(group_open_flag("g1"));
  EXPECT_TRUE(can_view_channel("g1", "general")) << "an open group needs no role";
  note_group_open_flag("g1", "config", {4, false});
  EXPECT_TRUE(group_open_flag("g1")) << "the stored record wins a tie";
  note_group_open_flag("g1", "config", {5, false});
  EXPECT_FALSE(group_open_flag("g1"));
}

TEST_F(Postability, AChannelResolvesByIdThenByNameThenByItsForm) {
  chat_list::ChannelRecordsList list;
  wire::ChannelRecord* general = list.add_entries();
  general->set_channel_uuid("AAAAAAAA-0000-4000-8000-000000000001");
  general->set_name("general");
  general->set_archived_at("2026-01-01T00:00:00Z");
  wire::ChannelRecord* blank = list.add_entries();
  blank->set_channel_uuid("  ");
  blank->set_name("blank");
  chat_list::GROUP_CHANNELS_CACHE.with_mut(
      [&](chat_list::GroupChannelsCacheMap& cache) { (*cache.mutable_entries())["g1"] = list; });
  const struct {
    const char* reference;
    ChannelRef expected;
  } cases[] = {
      {"aaaaaaaa-0000-4000-8000-000000000001",
       {"aaaaaaaa-0000-4000-8000-000000000001", "general", "", true, false, true}},
      {" GENERAL ", {"aaaaaaaa-0000-4000-8000-000000000001", "general", "", true, false, true}},
      {"blank", {"", "blank", "", false, false, false}},  // a blank id never matches by name
      {"BBBBBBBB-0000-4000-8000-000000000002",
       {"bbbbbbbb-0000-4000-8000-000000000002", "", "", false, false, false}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(channel_access_for("g1", c.reference), c.expected) << c.reference;
}

}  // namespace
}  // namespace tavik::postability
