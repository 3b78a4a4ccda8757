/*
 * Tests that a group's display comes from the first row with exactly the given id, and from the id
 * alone when there is none.
 */
#include "src/ui/groups_api/group_display.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "src/ui/groups_api/group_lists.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::groups_api {
namespace {

TEST(GroupDisplay, TheFirstRowWithTheExactIdElseTheIdItself) {
  app_client_store::testing::start_fresh_account();
  std::vector<wire::UserGroupRecord> rows(3);
  rows[0].set_id("g-1");
  rows[0].set_name("Climbers");
  rows[0].set_bio("Weekend trips");
  rows[1].set_id("g-1");  // a later duplicate row is not read
  rows[1].set_name("Shadow");
  rows[2].set_id("G-2");
  // The capital in this row's id lets the lookups below show that "G-2" matches and "g-2" does
  // not.
  rows[2].set_name("Readers");
  USER_GROUPS.set(rows);

  EXPECT_EQ(lookup_group_display("g-1"), (GroupDisplay{"g-1", "Climbers", "Group", "Weekend trips"}));
  EXPECT_EQ(lookup_group_display("G-2"), (GroupDisplay{"G-2", "Readers", "Group", ""}));
  EXPECT_EQ(lookup_group_display("g-2"), (GroupDisplay{"g-2", "g-2", "Group", ""}));  // case matters
  // The id is not trimmed: the leading space makes the lookup miss, and it stays in the id and
  // name returned.
  EXPECT_EQ(lookup_group_display(" g-1"), (GroupDisplay{" g-1", " g-1", "Group", ""}));
  // The rows sit in a process-wide signal and this test has no fixture, so it clears them itself
  // for the tests that follow.
  veltra::reset_all_global_signals();
}

}  // namespace
}  // namespace tavik::groups_api
