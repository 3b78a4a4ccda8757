/*
 * Exercises role names, key resolution, eviction, load filters and ownership against a fresh
 * account for each test. The tests write through the signals, the setters or the storers, and
 * restart() then empties the in-memory signals, so that what is read next must have come through
 * the loaders.
 */
#include "src/ui/state/group_members/role_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/group_members.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::group_members {
namespace {

using Roles = std::vector<std::string>;

std::string account(int n) { return "tavikaccountid" + std::to_string(n); }

class RoleState : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
  // What a later start reads back from the store.
  static void restart() { veltra::reset_all_global_signals(); }
};

TEST_F(RoleState, RoleNamesComeFromRenamesThenPositionsThenTheId) {
  // r-y is renamed though the group does not list it, r-x shows its position, and r-z has neither,
  // leaving plain "Role". Group h has no list at all, so r-x is "Role" there.
  GROUP_ROLES.set({{"g", {{"r-x", false, 4}}}});
  ROLE_RENAMES.set({{"g::r-y", "Gardeners"}});
  const struct {
    const char* group;
    const char* role;
    const char* shown;
  } cases[] = {
      {"g", "r-y", "Gardeners"}, {"g", "r-x", "Role 4"}, {"g", "r-z", "Role"},
      {"h", "r-x", "Role"},      {"g", "Mod", "Mod"},    {"h", "Agreed", "Agreed"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(role_display_name(c.group, c.role), c.shown) << c.group << "/" << c.role;
}

TEST_F(RoleState, EveryGroupListsTheMemberRoleOnce) {
  const RoleMeta member{"Member", false, 1};
  EXPECT_EQ(roles_of_group("g"), std::vector<RoleMeta>{member});
  // Group h lists Member second and at position 7, so a wrongly added built-in entry or a
  // reordering would show.
  GROUP_ROLES.set(
      {{"g", {{"r-a", true, 2}, {"r-b", false, 3}}}, {"h", {{"r-c", false, 1}, {"Member", true, 7}}}});
  EXPECT_EQ(group_role_names("g"), (Roles{"Member", "r-a", "r-b"}));
  EXPECT_EQ(roles_of_group("h"), (std::vector<RoleMeta>{{"r-c", false, 1}, {"Member", true, 7}}))
      << "a listed Member stays as listed";
  restart();
  EXPECT_EQ(group_role_names("g"), (Roles{"Member", "r-a", "r-b"})) << "stored";
}

TEST_F(RoleState, MemberKeysResolveUserNamesThroughTheCachedMembers) {
  // Both rows are called "sam", and the one without an account id comes first, so taking the first
  // name match would give an empty id.
  GROUP_MEMBERS.set({{"g", {{"", "sam", "", "", false}, {account(7), "sam", "", "", false}}}});
  EXPECT_EQ(member_scope_key("g", account(42)), "g::" + account(42));
  EXPECT_EQ(member_scope_key("g", "sam"), "g::" + account(7)) << "a match without an id is passed over";
  EXPECT_EQ(member_scope_key("g", "kim"), "g::kim") << "an orphan";
  EXPECT_EQ(resolve_member_identity("g", ""), std::nullopt);
  EXPECT_EQ(resolve_member_identity("h", "sam"), std::nullopt);
}

TEST_F(RoleState, RolesAreWrittenSortedOnceAndOnlyUnderAnAccountKey) {
  set_member_roles_local("g", "sam", {"Agreed"});
  set_member_roles_local("", account(1), {"Agreed"});
  EXPECT_TRUE(MEMBER_ROLES.peek().empty()) << "no orphan key is written";
  // The spaces must not reach the key, and the repeated "Mod" must be stored once.
  set_member_roles_local("g", " " + account(1) + " ", {"Mod", "Agreed", "Mod"});
  EXPECT_EQ(MEMBER_ROLES.peek().at("g::" + account(1)), (Roles{"Agreed", "Mod"}));
  restart();
  EXPECT_EQ(MEMBER_ROLES.peek().at("g::" + account(1)), (Roles{"Agreed", "Mod"})) << "saved";
}

TEST_F(RoleState, AFullMapEvictsTheKeyWrittenLongestAgoNeverTheNewOne) {
  // Fills the map exactly to its limit, so nothing has been evicted yet and account 1 is the
  // oldest write.
  for (int n = 1; n <= 2048; ++n) set_member_roles_local("g", account(n), {"Member"});
  set_member_roles_local("g", account(1), {"Mod"});  // account 2 is now the oldest write
  // Member 2049: one entry has to go, and account 2 is at the front of the queue since account 1
  // was written again.
  set_member_roles_local("g", account(5000), {"Agreed"});
  const auto& all = MEMBER_ROLES.peek();
  EXPECT_EQ(all.size(), kMaxMemberRoleEntries);
  EXPECT_FALSE(all.contains("g::" + account(2)));
  EXPECT_TRUE(all.contains("g::" + account(1)));
  EXPECT_TRUE(all.contains("g::" + account(5000)));
  // An empty role list still takes up a place, so it evicts the next oldest, account 3.
  set_member_roles_local("g", account(5001), {});
  EXPECT_FALSE(MEMBER_ROLES.peek().contains("g::" + account(3)));
}

TEST_F(RoleState, ALoadedMapIsEvictedInKeyOrderAfterItsLaterWrites) {
  TextListMap stored;
  // With "g::sam" there are 2051 keys: the orphan goes first, then the last two in key order,
  // accounts 998 and 999. Cutting before filtering would leave 2047.
  for (int n = 1; n <= 2050; ++n) stored["g::" + account(n)] = {"Member"};
  stored["g::sam"] = {"Agreed"};
  store_member_roles(stored);
  restart();
  ASSERT_EQ(MEMBER_ROLES.peek().size(), kMaxMemberRoleEntries) << "the first 2048 valid keys";
  EXPECT_FALSE(MEMBER_ROLES.peek().contains("g::sam"));
  // A copy, because the next write erases this entry from the map.
  const std::string first = MEMBER_ROLES.peek().begin()->first;
  // The loaded keys get their turns in key order during this write, which puts `first` at the
  // front of the queue.
  set_member_roles_local("g", account(9999), {"Mod"});
  EXPECT_FALSE(MEMBER_ROLES.peek().contains(first)) << "loaded keys are older than any write";
  EXPECT_TRUE(MEMBER_ROLES.peek().contains("g::" + account(9999)));
}

TEST_F(RoleState, OrphanKeysAndMalformedOwnersAreDroppedAtLoad) {
  store_member_powers(
      {{"g::sam", {"Pin messages"}}, {"g::" + account(3), {"Pin messages"}}, {"nokey", {"x"}}});
  store_member_name_colors({{"g::sam", "#00FF00"}, {"g::" + account(3), "  "}});
  // Group g keeps one of its two owners. Group h has only number 0, which is not positive, so the
  // group goes as well.
  store_group_owners({{"g", {"sam", account(4)}}, {"h", {"tavikaccountid0"}}});
  store_group_owner_id({{"g", account(4)}, {"h", "sam"}});
  restart();
  EXPECT_EQ(MEMBER_POWERS.peek(), (TextListMap{{"g::" + account(3), {"Pin messages"}}}));
  // The blank colour stays in the map; it is member_name_color that turns it into the default.
  EXPECT_EQ(MEMBER_NAME_COLORS.peek().size(), 1u);
  EXPECT_EQ(member_name_color("g", account(3)), "#FFFFFF") << "a blank colour";
  EXPECT_EQ(GROUP_OWNERS.peek(), (TextListMap{{"g", {account(4)}}}));
  EXPECT_EQ(GROUP_OWNER_ID.peek(), (TextMap{{"g", account(4)}}));
}

TEST_F(RoleState, OwnershipAndAgreementReadTheirOwnMaps) {
  // has_agreed_in_group takes the account from the signed-in identity, so the checks at the end
  // need this.
  local_store::testing::sign_in_as(account(1));
  GROUP_OWNERS.set({{"g", {account(2)}}});
  EXPECT_TRUE(is_group_owner(account(2), "g"));
  EXPECT_FALSE(is_group_owner(account(2), ""));
  record_group_owner_id("h", account(1));
  // Not an account key, so it is ignored and account 1 stays recorded.
  record_group_owner_id("h", "sam");
  EXPECT_TRUE(is_group_owner(account(1), "h"));
  EXPECT_FALSE(is_group_owner(account(1), "g"));

  set_member_roles_local("g", account(1), {"agreed"});
  EXPECT_FALSE(has_agreed_in_group("g")) << "roles compare byte for byte";
  // Replaces the list, so "agreed" is gone and only the exact "Agreed" remains.
  set_member_roles_local("g", account(1), {"Agreed"});
  EXPECT_TRUE(has_agreed_in_group("g"));
  EXPECT_FALSE(has_agreed_in_group("h"));
}

}  // namespace
}  // namespace tavik::group_members
