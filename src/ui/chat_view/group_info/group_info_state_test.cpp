// The group's profile texts that the info state starts from.

#include "src/ui/chat_view/group_info/group_info_state.h"

#include <gtest/gtest.h>

#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/groups_api/group_lists.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::group_info {
namespace {

using veltra::testing::TestDom;

class ChatViewLabels : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Hooks need a component being rendered, so the probe calls use_group_info_state in its body and
// puts the name where the test can read it.
veltra::Element GroupNameProbe(const std::string& group_key) {
  const GroupInfoState s = use_group_info_state(group_key);
  return veltra::html::div({veltra::html::id("name")}, s.group_name_text.peek());
}

// The name is two spaces, so it has to be trimmed before it counts as blank.
TEST_F(ChatViewLabels, ABlankGroupNameFallsBackToTheGroupsLanding) {
  wire::UserGroupRecord row;
  row.set_id("grp-1");
  row.set_name("  ");
  groups_api::USER_GROUPS.set({row});
  groups_api::GROUP_LANDINGS.set({{"grp-1", "welcome"}});
  const std::string group_key = "grp-1";
  {
    // The texts are seeded at mount, so the renamed row needs a second mount; the inner scope ends
    // the first one before that.
    TestDom dom(GroupNameProbe, group_key);
    EXPECT_EQ(dom.text(*dom.find_by_id("name")), "welcome");
  }
  row.set_name("Garden");
  groups_api::USER_GROUPS.set({row});
  TestDom dom(GroupNameProbe, group_key);
  EXPECT_EQ(dom.text(*dom.find_by_id("name")), "Garden");
}

}  // namespace
}  // namespace tavik::chat_view::group_info
