/*
 * Walks the posting decision through its steps with one cached group, "g1", and a signed-in
 * member. The fixture fills the cache and signs in; list_groups and hold_roles then supply the
 * group list and the roles, so a test can stop at the step it wants to see. The later tests fix
 * the order of two steps, the role rules, the absence of writes and the re-render when the group
 * list arrives.
 */
#include "src/ui/chat_list/postability/channel_post_restriction.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/store_map.h"
#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_list/channel_service/member_roles_reconcile.h"
#include "src/ui/chat_list/chat_list_stores/channel_stores.h"
#include "src/ui/chat_list/group_channels_cache/group_channels_cache.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/group_config_sets.h"
#include "src/ui/groups_api/group_lists.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/groups_api/server_group_ids.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/group_members/role_state.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/html.h"

namespace tavik::postability {
namespace {

constexpr const char* kGeneral = "0a1b2c3d-0000-4000-8000-000000000001";
constexpr const char* kArchived = "0a1b2c3d-0000-4000-8000-000000000002";
constexpr const char* kLocked = "0a1b2c3d-0000-4000-8000-000000000003";
constexpr const char* kStaff = "0a1b2c3d-0000-4000-8000-000000000004";
// Has the shape of the other ids but is never put into the cache, so it stands for a channel the
// list does not hold yet.
constexpr const char* kUncached = "0a1b2c3d-0000-4000-8000-00000000ffff";
constexpr const char* kSelf = "tavikaccountid1";

using Kind = PostRestriction;

// Starts with the channels cached but with neither the group list nor roles, so the first answer
// for "g1" is {2, 0}.
class ChannelPostRestriction : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    local_store::testing::sign_in_as(kSelf);
    chat_list::GroupChannelsCacheMap cache;
    auto& list = *(*cache.mutable_entries())["g1"].mutable_entries();
    // Returns the new record so that the caller can add a lock or archive date to it.
    auto add = [&](const char* id, const char* name, const char* category) {
      wire::ChannelRecord* r = list.Add();
      r->set_channel_uuid(id);
      r->set_name(name);
      r->set_category(category);
      return r;
    };
    add(kGeneral, "general", "Talk");
    add(kArchived, "old", "Talk")->set_archived_at("2026-01-01T00:00:00Z");
    // Gets only a lock date here; ArchivedComesBeforeLocked adds an archive date to the same
    // record.
    wire::ChannelRecord* both = add(kLocked, "frozen", "Talk");
    both->set_locked_at("2026-01-01T00:00:00Z");
    add(kStaff, "staff", "Team");
    add("0a1b2c3d-0000-4000-8000-000000000005", "welcome-lobby", "Talk");
    chat_list::GROUP_CHANNELS_CACHE.set(cache);
  }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }

  // Notes a group list made of these ids. Once it is noted, a group left out of it counts as one
  // the member is not in, rather than as unknown.
  static void list_groups(std::vector<std::string> ids) {
    std::vector<groups_api::GroupRecord> groups;
    for (auto& id : ids) {
      groups.emplace_back();
      groups.back().group_id = std::move(id);
    }
    groups_api::note_server_group_ids(groups);
  }
  // Sets the roles and also the group's key in MEMBER_ROLES_STALE. Both are needed: without the
  // key a member lacking "Agreed" would get {2, 2} instead of {1, 5}.
  static void hold_roles(std::vector<std::string> roles) {
    group_members::set_member_roles_local("g1", kSelf, std::move(roles));
    (*channel_service::MEMBER_ROLES_STALE)["g1"] = false;
  }
};

// A direct message, an id that no cached group holds and the notes chat; the blank group id "  "
// must act like an empty one.
TEST_F(ChannelPostRestriction, ChatsOutsideAnyCachedGroupArePostable) {
  EXPECT_EQ(channel_post_restriction("", "app-dm:tavikaccountid1-tavikaccountid2"), Kind{});
  EXPECT_EQ(channel_post_restriction("  ", kUncached), Kind{});
  EXPECT_EQ(channel_post_restriction("", "self"), Kind{});
}

// Supplies the missing facts one after another, so the answer for the same channel moves from {2,
// 0} over {1, 0} and {2, 2} to {1, 5} and finally to free.
TEST_F(ChannelPostRestriction, EveryKindAndReasonInTheOrderOfItsSteps) {
  groups_api::ChannelAccess staff_only;
  staff_only.view_roles = {"staff"};
  staff_only.send_roles = {"staff"};
  groups_api::CHANNEL_ACCESS.set({{kStaff, staff_only}});
  // "g2::general" must not lock the channel of that name in g1, and "g1::general-locked" must not
  // lock "general", whose name is only its beginning. "g2::Talk" below does the same for
  // categories.
  groups_api::LOCKED_CHANNELS.set({"g1::general-locked", "g2::general"});
  groups_api::LOCKED_CATEGORIES.set({"g1::Team", "g2::Talk"});

  EXPECT_EQ(channel_post_restriction("g1", kGeneral), (Kind{2, 0})) << "before the group list";
  EXPECT_EQ(channel_post_restriction("", kGeneral), (Kind{2, 0})) << "the group found from the channel";
  list_groups({"g2"});
  EXPECT_EQ(channel_post_restriction("g1", kGeneral), (Kind{1, 0})) << "a community seen from outside";
  list_groups({"g1"});
  EXPECT_EQ(channel_post_restriction("g1", kGeneral), (Kind{2, 2})) << "roles never fetched";
  // The roles are still unknown at this point, so {1, 4} shows that the lobby is recognised before
  // the agreement is asked about. "agree" counts as the lobby too.
  EXPECT_EQ(channel_post_restriction("g1", "agree"), (Kind{1, 4}));
  EXPECT_EQ(channel_post_restriction("g1", " welcome-lobby "), (Kind{1, 4}));
  EXPECT_EQ(channel_post_restriction("g1", "0a1b2c3d-0000-4000-8000-000000000005"), (Kind{1, 4}))
      << "by name";
  hold_roles({"Mod"});
  EXPECT_EQ(channel_post_restriction("g1", kGeneral), (Kind{1, 5})) << "roles known, not agreed";
  // Includes "staff", so the role rule set above would not refuse kStaff; its {1, 3} below comes
  // from the locked category alone.
  hold_roles({"Agreed", "Mod", "staff", "Owner"});
  EXPECT_EQ(channel_post_restriction("g1", "welcome-lobby"), (Kind{1, 4})) << "even with every role";

  const struct {
    const char* channel;
    Kind expected;
  } cases[] = {
      {kGeneral, {}},      {"General", {}},
      {kArchived, {1, 1}}, {kLocked, {1, 2}},
      {kStaff, {1, 3}},                                 // its category is locked in g1
      {kUncached, {2, 1}}, {"general-locked", {1, 2}},  // locked by the configuration, by name
      {"new-idea", {}},                                 // a name not cached yet
  };
  for (const auto& c : cases) EXPECT_EQ(channel_post_restriction("g1", c.channel), c.expected) << c.channel;

  // The same channel was free a moment ago, so the new name list alone makes the difference.
  chat_list::ARCHIVED_CHANNELS.set({{"g1", {"GENERAL"}}});
  EXPECT_EQ(channel_post_restriction("g1", kGeneral), (Kind{1, 1})) << "archived by name, case folded";
}

TEST_F(ChannelPostRestriction, ArchivedComesBeforeLocked) {
  list_groups({"g1"});
  hold_roles({"Agreed"});
  // Index 2 is the third record added in SetUp, kLocked, which now carries both dates.
  chat_list::GROUP_CHANNELS_CACHE.with_mut([](chat_list::GroupChannelsCacheMap& all) {
    (*all.mutable_entries())["g1"].mutable_entries(2)->set_archived_at("2026-02-01T00:00:00Z");
  });
  EXPECT_EQ(channel_post_restriction("g1", kLocked), (Kind{1, 1}));
}

TEST_F(ChannelPostRestriction, OnlyARoleThatMayPostOpensARestrictedChannel) {
  list_groups({"g1"});
  groups_api::ChannelAccess entry;
  // Sending to everyone does not help a member who may not view the channel, so the answer is a
  // refusal.
  entry.send_all = true;  // but nobody may view
  groups_api::CHANNEL_ACCESS.set({{kStaff, entry}});
  hold_roles({"Agreed"});
  EXPECT_EQ(channel_post_restriction("g1", kStaff), (Kind{1, 6}));
  entry = {};
  entry.view_all = true;
  entry.send_roles = {"staff"};
  groups_api::CHANNEL_ACCESS.set({{kStaff, entry}});
  // The access entry is stored under the channel's id, yet asking by the name "staff" finds it,
  // because the name is resolved through the cache first.
  EXPECT_EQ(channel_post_restriction("g1", "staff"), (Kind{1, 6}));
  // Role names match without regard to case, but the trailing blank in the next try makes a
  // different role.
  hold_roles({"Agreed", "STAFF"});
  EXPECT_EQ(channel_post_restriction("g1", "staff"), Kind{});
  hold_roles({"Agreed", "staff "});
  EXPECT_EQ(channel_post_restriction("g1", "staff"), (Kind{1, 6})) << "roles are not trimmed";

  // Here viewing is granted neither to everyone nor to a role, so it can come only from the
  // searchable group. The member still holds "staff " with its blank, and sending stays refused.
  entry = {};
  entry.send_roles = {"staff"};
  groups_api::CHANNEL_ACCESS.set({{kStaff, entry}});
  wire::UserGroupRecord row;
  row.set_id("g1");
  row.set_searchable(true);
  row.set_searchability_revision(2);
  groups_api::USER_GROUPS.set({row});
  EXPECT_EQ(channel_post_restriction("g1", "staff"), (Kind{1, 6})) << "searchable opens viewing only";
}

// "Agreed" is held so that the walk gets past the agreement and reaches the access rules. The
// snapshots are taken after the setup, so its own writes do not count.
TEST_F(ChannelPostRestriction, DecidingWritesNothing) {
  list_groups({"g1"});
  hold_roles({"Agreed"});
  const auto store_before = app_client_store::keys_with_prefix("app.");
  const auto roles_before = group_members::MEMBER_ROLES.peek();
  for (const char* key : {kGeneral, kArchived, kLocked, kStaff, kUncached, "welcome-lobby", "x"}) {
    (void)channel_post_restriction("g1", key);
    (void)can_view_channel("g1", key);
  }
  EXPECT_EQ(app_client_store::keys_with_prefix("app."), store_before);
  EXPECT_EQ(group_members::MEMBER_ROLES.peek(), roles_before);
  // Asking about channels without access rules must not leave empty entries behind.
  EXPECT_TRUE(groups_api::CHANNEL_ACCESS.peek().empty());
}

// What the composer's banner asks, rendered: it follows the group list.
veltra::Element restriction_label() {
  const PostRestriction r = channel_post_restriction("g1", kGeneral);
  return veltra::html::span({veltra::html::id("restriction")},
                            std::to_string(r.kind) + "," + std::to_string(r.reason));
}

TEST_F(ChannelPostRestriction, ARenderThatAskedBeforeTheGroupListFollowsItsArrival) {
  // The roles are set before the first render, so the group list is the one thing missing and its
  // arrival alone must turn "2,0" into "0,0".
  hold_roles({"Agreed"});
  veltra::testing::TestDom dom(restriction_label);
  EXPECT_EQ(dom.text(*dom.find_by_id("restriction")), "2,0");
  list_groups({"g1"});
  // Lets the pending re-render run. It is due because the first render read the group list's
  // signal while deciding.
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("restriction")), "0,0");
}

}  // namespace
}  // namespace tavik::postability
