/*
 * Checks the viewing rule from end to end and then its parts: access checks, effective roles,
 * channel resolution and entry matching. The fixture gives each test a fresh account and a
 * signed-in member, and its helpers fill the role and channel signals that the code under test
 * reads. Tables of cases run against one cache, so a row differs from its neighbours only in the
 * key, the group or the roles held.
 */
#include "src/ui/chat_list/postability/postability.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/role_state.h"

namespace tavik::postability {
namespace {

using local_store::testing::sign_in_as;

constexpr const char* kGeneral = "aaaaaaaa-0000-4000-8000-000000000001";
constexpr const char* kStaff = "aaaaaaaa-0000-4000-8000-000000000002";

class Postability : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    // This id must be the one in the key that roles() writes, or the member would appear to hold
    // no stored roles.
    sign_in_as("tavikaccountid1");
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  static void roles(std::vector<std::string> held) {
    // Setting the signal replaces the whole map, so roles from an earlier case do not carry over.
    group_members::MEMBER_ROLES.set({{"g1::tavikaccountid1", std::move(held)}});
  }
  static wire::ChannelRecord channel(const std::string& id, const std::string& name) {
    wire::ChannelRecord r;
    r.set_channel_uuid(id);
    r.set_name(name);
    return r;
  }
  static void cache(const std::string& group, const std::vector<wire::ChannelRecord>& records) {
    chat_list::GROUP_CHANNELS_CACHE.with_mut([&](chat_list::GroupChannelsCacheMap& all) {
      auto& list = *(*all.mutable_entries())[group].mutable_entries();
      // Assign replaces the group's earlier records and leaves other groups alone, which lets a
      // test narrow its channel list halfway through.
      list.Assign(records.begin(), records.end());
    });
  }
};

TEST_F(Postability, ViewingNeedsAgreementThenTheChannelsAccess) {
  cache("g1", {channel(kGeneral, "general"), channel(kStaff, "staff")});
  groups_api::ChannelAccess staff_only;
  staff_only.view_roles = {"staff"};
  groups_api::ChannelAccess open;
  open.view_all = true;
  // "general" gets no entry, so its rows show the open default; the view_all entry belongs to an
  // id outside the cached list and must not affect any row.
  groups_api::CHANNEL_ACCESS.set({{kStaff, staff_only}, {"bbbbbbbb-0000-4000-8000-000000000009", open}});
  const struct {
    const char* group;
    const char* channel;
    std::vector<std::string> held;
    bool visible;
  } cases[] = {
      {"", "staff", {}, true},                       // no group
      {"g1", "welcome-lobby", {}, true},             // the lobby, to everyone
      {"g1", "agree", {}, true},                     //
      {"g1", " welcome-lobby", {}, false},           // the lobby key is untrimmed here
      {"g1", "general", {}, false},                  // not agreed yet
      {"g1", "general", {"agreed"}, false},          // "Agreed" exactly
      {"g1", "general", {"Agreed"}, true},           // no entry: open
      {"g1", "staff", {"Agreed"}, false},            // by name, the entry is the channel id's
      {"g1", kStaff, {"Agreed"}, false},             //
      {"g1", "STAFF", {"Agreed", "Staff"}, true},    // roles and names fold ASCII case
      {"g1", "staff", {"Agreed", "staff "}, false},  // but are not trimmed
  };
  for (const auto& c : cases) {
    // The roles are set again for each row because can_view_channel takes them from the signal and
    // not from an argument.
    roles(c.held);
    EXPECT_EQ(can_view_channel(c.group, c.channel), c.visible) << c.group << "/" << c.channel;
  }
}

TEST_F(Postability, ASearchableCommunityShowsEveryChannelButPostingFollowsThePostSettings) {
  cache("g1", {channel(kStaff, "staff")});
  groups_api::ChannelAccess staff_only;
  staff_only.view_roles = {"staff"};
  staff_only.send_roles = {"staff"};
  groups_api::CHANNEL_ACCESS.set({{kStaff, staff_only}});
  // The group now counts as open, so can_view_channel returns true before it looks at agreement or
  // at the staff entry.
  groups_api::remember_searched_community("g1", "Gardens", 3);
  EXPECT_TRUE(can_view_channel("g1", "staff")) << "without agreement or a role";
  // The 2 is the length of "g1"; the function only asks whether it is zero.
  const auto access = channel_access_for(2, resolve_group_channel("g1", "staff"));
  // The member holds just the added "Member", which is not in send_roles, so the searchable flag
  // grants viewing and posting stays shut.
  EXPECT_EQ(channel_access_check(true, access, member_effective_roles("g1")), (AccessCheck{true, false}));
  EXPECT_EQ(channel_access_for(0, resolve_group_channel("g1", "staff")), std::nullopt) << "an empty group";
}

TEST_F(Postability, AccessChecksFollowTheEntry) {
  groups_api::ChannelAccess send_all;
  send_all.send_all = true;
  groups_api::ChannelAccess by_role;
  by_role.view_roles = {"MOD"};
  by_role.send_roles = {"mod"};
  const std::vector<std::string> mod{"Mod"};
  const std::vector<std::string> none{"Member"};
  // A missing entry opens both even for an empty role list.
  EXPECT_EQ(channel_access_check(false, std::nullopt, {}), (AccessCheck{true, true}));
  // send_all is set, but view_all is false and view_roles is empty, so viewing fails and takes
  // posting with it.
  EXPECT_EQ(channel_access_check(false, send_all, none), (AccessCheck{false, false}))
      << "posting needs viewing";
  // "Mod" has to match both "MOD" and "mod", which covers case folding in the viewing and the
  // posting list.
  EXPECT_EQ(channel_access_check(false, by_role, mod), (AccessCheck{true, true}));
  EXPECT_EQ(channel_access_check(false, by_role, none), (AccessCheck{false, false}));
}

TEST_F(Postability, MemberIsEveryonesRoleOnce) {
  // No roles have been stored yet, so the added role is the whole answer.
  EXPECT_EQ(member_effective_roles("g1"), (std::vector<std::string>{"Member"}));
  roles({"Agreed", "member"});
  // The held "member" counts as the role and keeps its own spelling; nothing is appended.
  EXPECT_EQ(member_effective_roles("g1"), (std::vector<std::string>{"Agreed", "member"}));
  roles({"Member "});
  // The trailing space makes it a different role, so the real one is appended after it.
  EXPECT_EQ(member_effective_roles("g1"), (std::vector<std::string>{"Member ", "Member"}));
}

TEST_F(Postability, AChannelResolvesByIdThenByNameThenByItsForm) {
  // The padding around id, name and category shows that each is trimmed both for matching and in
  // the result.
  wire::ChannelRecord archived = channel(" AAAAAAAA-0000-4000-8000-000000000001 ", " General ");
  archived.set_archived_at("2026-01-01T00:00:00Z");
  archived.set_category(" Talk ");
  wire::ChannelRecord twin = channel("00000000-0000-4000-8000-000000000009", "general");
  twin.set_locked_at("2026-01-02T00:00:00Z");
  cache("g1", {archived, twin, channel("  ", "blank")});
  // This is the twin's record: "0" sorts before "A", so it wins the shared name. Being locked, not
  // archived and without a category, it cannot be mistaken for the other one.
  const ResolvedChannel smaller{"00000000-0000-4000-8000-000000000009", "general", "", true, false, true};
  const struct {
    const char* key;
    ResolvedChannel expected;
  } cases[] = {
      {"AAAAAAAA-0000-4000-8000-000000000001", smaller},  // by id, then that name's smaller id
      {" GENERAL ", smaller},
      {"blank", {"", "blank", "", false, false, false}},  // a blank id never matches by name
      {"bbbbbbbb-0000-4000-8000-00000000000B",
       {"bbbbbbbb-0000-4000-8000-00000000000B", "", "", false, false, false}},
      {"bbbbbbbb-0000-4000-8000-00000000000G",
       {"", "bbbbbbbb-0000-4000-8000-00000000000G", "", false, false, false}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(resolve_group_channel("g1", c.key), c.expected) << c.key;
  // With the twin gone the archived record is the only "general", so the same name now gives its
  // id, trimmed texts and archived flag.
  cache("g1", {archived});
  EXPECT_EQ(resolve_group_channel("g1", "general"),
            (ResolvedChannel{"AAAAAAAA-0000-4000-8000-000000000001", "General", "Talk", true, true, false}));
  EXPECT_EQ(group_of_channel(" AAAAAAAA-0000-4000-8000-000000000001"), "g1");
  // This id is well formed but is not in the cached list.
  EXPECT_EQ(group_of_channel(kStaff), std::nullopt);
  EXPECT_EQ(group_of_channel("  "), std::nullopt);
}

TEST_F(Postability, ChannelKeysMatchTheGroupBeforeTheFirstSeparatorAndTheKeyAfterTheLast) {
  EXPECT_TRUE(channel_key_matches("g1::general", "g1", "general"));
  EXPECT_TRUE(channel_key_matches("g1::Talk::general", "g1", "general"));
  EXPECT_FALSE(channel_key_matches("g1::General", "g1", "general"));
  // The whole text before the separator is compared, so a group id that merely starts with "g1"
  // does not match.
  EXPECT_FALSE(channel_key_matches("g10::general", "g1", "general"));
  // Without a separator there is no group part, even though the text equals both arguments.
  EXPECT_FALSE(channel_key_matches("general", "general", "general"));
}

}  // namespace
}  // namespace tavik::postability
