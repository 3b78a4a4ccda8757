/*
 * Checks the power lookups against hand-set owner and power globals. The first test names accounts
 * directly, with nobody signed in; the second goes through sign-in and then an inspection, in that
 * order, so each change in the answers has a single cause.
 */
#include "src/ui/groups_api/group_powers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::groups_api {
namespace {

constexpr const char* kSelf = "tavikaccountid1";
constexpr const char* kOther = "tavikaccountid2";

class GroupPowers : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(GroupPowers, OwnersHoldEveryPowerAndOthersTheLabelsListedForThem) {
  group_members::GROUP_OWNERS.set({{"g", {kSelf}}});
  // The key is written out as group, "::" and account, which is the form member_scope_key must
  // produce for the lookup to find it.
  group_members::MEMBER_POWERS.set({{"g::" + std::string(kOther), {"Pin messages", "Name color"}}});
  EXPECT_TRUE(member_has_power_in_group(kSelf, "g", "Ban members")) << "an owner listed only in GROUP_OWNERS";
  EXPECT_TRUE(member_has_power_in_group(kOther, "g", "Pin messages"));
  EXPECT_FALSE(member_has_power_in_group(kOther, "g", "pin messages")) << "labels match exactly";
  EXPECT_FALSE(member_has_power_in_group(kOther, "g", kManageChannelsPower));
  EXPECT_FALSE(member_has_power_in_group(kOther, "h", "Pin messages")) << "an unknown group";
  // kSelf has no MEMBER_POWERS entry, so these 14 labels can only come from the catalogue.
  EXPECT_EQ(member_powers_in_group(kSelf, "g").size(), 14u);
  EXPECT_EQ(member_powers_in_group(kSelf, "g").front(), "Group owner");
  EXPECT_EQ(member_powers_in_group(kOther, "g"), (std::vector<std::string>{"Pin messages", "Name color"}));
  EXPECT_TRUE(member_powers_in_group(kOther, "h").empty());
}

TEST_F(GroupPowers, TheSignedInChecksAnswerFalseWithoutAnAccountAndThePowerChecksDuringAnInspection) {
  // Ownership is set through GROUP_OWNER_ID here and through GROUP_OWNERS above; either one has to
  // make an owner.
  group_members::GROUP_OWNER_ID.set({{"g", kSelf}});
  EXPECT_FALSE(self_has_power("g", kManageChannelsPower));
  EXPECT_FALSE(self_is_group_owner("g"));
  local_store::testing::sign_in_as(kSelf);
  EXPECT_TRUE(self_has_power("g", kManageChannelsPower));
  EXPECT_TRUE(can_set_name_color("g"));
  // A default state is enough to count as an inspection.
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  EXPECT_FALSE(self_has_power("g", kManageChannelsPower));
  // Asks about a named account, showing that the refusal does not depend on the signed-in path.
  EXPECT_FALSE(member_has_power_in_group(kSelf, "g", "Name color"));
  EXPECT_TRUE(self_is_group_owner("g")) << "ownership does not look at an inspection";
}

}  // namespace
}  // namespace tavik::groups_api
