/*
 * Drives the mounted editor in a test DOM by clicking ticks and buttons, then checks three
 * results: the stored entry, the request body and the number of closes. The signed-in account is
 * given its rights, if any, before Save, since those decide whether Save writes at all. The store
 * is already written when the click returns, while the server request follows in the background,
 * so tests check the store directly but wait for the request. Expected entries list the view
 * roles, the post roles, view for everyone and post for everyone, in that order.
 */
#include "src/ui/chat_list/channel_access_editor/channel_access_editor.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/groups_api/channel_access.h"
#include "src/ui/groups_api/searched_communities.h"
#include "src/ui/state/group_members/role_state.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/logging.h"
#include "veltra/testing/log_capture.h"
#include "veltra/testing/run.h"
#include "veltra/testing/test_dom.h"

namespace tavik::chat_list {
namespace {

using groups_api::CHANNEL_ACCESS;
using groups_api::ChannelAccess;
using nlohmann::json;
using veltra::testing::TestDom;

constexpr const char* kGroup = "g-access";
constexpr const char* kChannel = "0b6d1f2e-3c4a-4b5c-8d9e-0f1a2b3c4d5e";
constexpr const char* kOwn = "tavikaccountid7";  // the fixture's account

// Gives each test a group with two custom roles and a count of how often the editor asked to
// close. No ownership or power is set here, so a test that expects Save to write must grant it
// first.
class AccessEditor : public api::StandInTest {
 protected:
  void SetUp() override {
    api::StandInTest::SetUp();
    group_members::GROUP_ROLES.set({{kGroup, {{"r-a", false, 2}, {"r-b", false, 3}}}});
    // The rename is keyed by group id, "::" and role id. It lets a test tell the shown role name
    // from the id, which the ticks and the stored entry keep using.
    group_members::ROLE_RENAMES.set({{std::string(kGroup) + "::r-a", "Gardeners"}});
  }
  void TearDown() override {
    // The list of searchable groups is emptied here because a group left in it would force viewing
    // to public in later tests.
    groups_api::SEARCHED_COMMUNITIES.set({});
    api::StandInTest::TearDown();
  }

  // Passing "" mounts a channel that has no server id. The close callback captures the fixture, so
  // the returned DOM must not outlive the test.
  std::unique_ptr<TestDom> mount(std::string channel_id = kChannel) {
    return std::make_unique<TestDom>(ChannelAccessEditor,
                                     ChannelAccessEditorProps{.group_id = kGroup,
                                                              .channel_id = channel_id,
                                                              .channel_name = "general",
                                                              .on_close = [this] { ++closes_; }});
  }

  // The tick of a row ("" for everyone) in a column ("view" or "post").
  static veltra::ElementId tick(TestDom& dom, const std::string& role, const std::string& column) {
    // The row for everyone has an empty role, so its ticks are found as ":view" and ":post"; a
    // role's are found as "r-a:view".
    const auto found = dom.find_by_attribute("data-tick", role + ":" + column);
    EXPECT_TRUE(found) << "no tick " << role << ":" << column;
    // A missing tick is reported as a failure above, and the empty id lets the test run on instead
    // of dereferencing nothing.
    return found.value_or(veltra::ElementId{});
  }
  static bool ticked(TestDom& dom, const std::string& role, const std::string& column) {
    return dom.attribute(tick(dom, role, column), "data-ticked") == "true";
  }
  static void save(TestDom& dom) { dom.click(*dom.find_by_attribute("class", "access-save")); }

  // Counts over every editor the test mounts, so a second mount goes on from the first one's
  // number.
  int closes_ = 0;
};

TEST_F(AccessEditor, WithoutAnEntryEverythingIsTickedAndSaveStoresItOpen) {
  // Ownership is what lets Save through here; no member powers are set.
  group_members::record_group_owner_id(kGroup, kOwn);
  auto dom = mount();
  ASSERT_TRUE(dom->find_by_text("Who can view & post?"));
  ASSERT_TRUE(dom->find_by_text("#general"));
  ASSERT_TRUE(dom->find_by_text("Gardeners"));
  // "Member" has a row although the fixture never adds it: the group's own roles are only r-a and
  // r-b.
  for (const char* role : {"", "Member", "r-a", "r-b"})
    for (const char* column : {"view", "post"}) EXPECT_TRUE(ticked(*dom, role, column)) << role << column;
  EXPECT_EQ(dom->text(*dom->find_by_attribute("class", "access-tick-all")), "Untick all");
  save(*dom);
  // Every role is ticked, yet both role lists are empty, because the two everyone flags already
  // cover all of them.
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kChannel), (ChannelAccess{{}, {}, true, true}));
  EXPECT_EQ(closes_, 1);
  // Waiting for exactly one request makes it sound to read element 0 below.
  ASSERT_TRUE(veltra::testing::run_until([&] {
    return stand_in().requests("chat_api", std::string("/v1/channels/") + kChannel + "/access").size() == 1;
  }));
  const auto sent = stand_in().requests("chat_api", std::string("/v1/channels/") + kChannel + "/access")[0];
  EXPECT_EQ(sent["method"], "PATCH");
  EXPECT_EQ(json::parse(sent.at("body_text").get<std::string>()), (json{{"view_roles", json::array()},
                                                                        {"send_roles", json::array()},
                                                                        {"view_all", true},
                                                                        {"send_all", true}}));
}

// Starts from everything ticked, clears it and builds a narrower draft. r-b is clicked before r-a,
// yet the saved view list is r-a, r-b, which shows the sorting.
TEST_F(AccessEditor, TicksOnTheScreenFollowTheRulesAndSaveSortsTheRoles) {
  group_members::record_group_owner_id(kGroup, kOwn);
  auto dom = mount();
  dom->click(*dom->find_by_attribute("class", "access-tick-all"));
  EXPECT_EQ(dom->text(*dom->find_by_attribute("class", "access-tick-all")), "Tick all");
  EXPECT_FALSE(ticked(*dom, "", "view"));
  // POST for a role that may not view adds its VIEW too.
  dom->click(tick(*dom, "r-b", "post"));
  // VIEW alone does not bring POST with it: r-a ends in the view list only, r-b in both.
  dom->click(tick(*dom, "r-a", "view"));
  EXPECT_TRUE(ticked(*dom, "r-b", "view"));
  EXPECT_TRUE(ticked(*dom, "r-a", "view"));
  EXPECT_FALSE(ticked(*dom, "r-a", "post"));
  EXPECT_FALSE(ticked(*dom, "Member", "view"));
  save(*dom);
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kChannel), (ChannelAccess{{"r-a", "r-b"}, {"r-b"}, false, false}));
  veltra::testing::run_until([&] {
    return stand_in().requests("chat_api", std::string("/v1/channels/") + kChannel + "/access").size() == 1;
  });

  // Reopened, the editor starts from what was saved.
  auto again = mount();
  EXPECT_TRUE(ticked(*again, "r-b", "post"));
  EXPECT_TRUE(ticked(*again, "r-a", "view"));
  EXPECT_FALSE(ticked(*again, "Member", "view"));
  // Cancel closes and stores nothing.
  again->click(tick(*again, "Member", "view"));
  again->click(*again->find_by_attribute("class", "access-cancel"));
  // One close came from the Save of the first editor, the second from this Cancel.
  EXPECT_EQ(closes_, 2);
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kChannel), (ChannelAccess{{"r-a", "r-b"}, {"r-b"}, false, false}));
}

// The stored entry limits both viewing and posting to r-a, but the group is searchable. Viewing
// therefore shows as ticked for everyone and is saved as public with an empty role list, while
// r-a's POST is kept and r-b's is added.
TEST_F(AccessEditor, ASearchableGroupChangesOnlyPostAndSavesViewingPublic) {
  group_members::record_group_owner_id(kGroup, kOwn);
  groups_api::SEARCHED_COMMUNITIES.set({{kGroup, "Open garden", 3}});
  CHANNEL_ACCESS.set({{kChannel, {{"r-a"}, {"r-a"}, false, false}}});
  auto dom = mount();
  ASSERT_TRUE(dom->find_by_text("PUBLIC"));
  ASSERT_TRUE(dom->find_by_attribute("class", "access-searchable-notice"));
  // Only r-a has POST at this point, so a single tick is enough for the label to offer unticking.
  EXPECT_EQ(dom->text(*dom->find_by_attribute("class", "access-tick-all")), "Untick all POST");
  EXPECT_TRUE(ticked(*dom, "Member", "view"));
  EXPECT_EQ(dom->style(tick(*dom, "Member", "view"), "opacity"), "0.5");
  // Clicks on locked VIEW ticks must change nothing, neither on one role nor on the everyone row.
  dom->click(tick(*dom, "Member", "view"));
  dom->click(tick(*dom, "", "view"));
  EXPECT_TRUE(ticked(*dom, "Member", "view"));
  EXPECT_FALSE(ticked(*dom, "Member", "post"));
  dom->click(tick(*dom, "r-b", "post"));
  save(*dom);
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kChannel), (ChannelAccess{{}, {"r-a", "r-b"}, true, false}));
  veltra::testing::run_until([&] {
    return stand_in().requests("chat_api", std::string("/v1/channels/") + kChannel + "/access").size() == 1;
  });
}

TEST_F(AccessEditor, WithoutThePowerSaveShowsWhyAndWritesNothing) {
  CHANNEL_ACCESS.set({{kChannel, {{"r-a"}, {}, false, false}}});
  auto dom = mount();
  // Save looks disabled but still takes the click, which is how the member gets to see the reason.
  EXPECT_EQ(dom->style(*dom->find_by_attribute("class", "access-save"), "cursor"), "not-allowed");
  // This changes the draft only. The later successful Save stores empty lists, which shows that
  // the draft outlives both refusals.
  dom->click(*dom->find_by_attribute("class", "access-tick-all"));
  save(*dom);
  ASSERT_TRUE(dom->find_by_text(kAccessEditRefusal));
  EXPECT_EQ(closes_, 0);
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kChannel), (ChannelAccess{{"r-a"}, {}, false, false}));
  dom->click(*dom->find_by_attribute("class", "access-error-ok"));
  EXPECT_FALSE(dom->find_by_text(kAccessEditRefusal));
  save(*dom);
  dom->click(*dom->find_by_attribute("data-modal", "channel-access-error"));
  EXPECT_FALSE(dom->find_by_text(kAccessEditRefusal)) << "the backdrop dismisses it too";

  // "Manage channels" is enough.
  group_members::MEMBER_POWERS.set({{std::string(kGroup) + "::" + kOwn, {"Manage channels"}}});
  save(*dom);
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(kChannel), (ChannelAccess{{}, {}, false, false}));
  veltra::testing::run_until([&] {
    return stand_in().requests("chat_api", std::string("/v1/channels/") + kChannel + "/access").size() == 1;
  });
}

TEST_F(AccessEditor, AChannelWithoutAServerIdIsKeptLocallyAndLogged) {
  group_members::record_group_owner_id(kGroup, kOwn);
  veltra::testing::LogCapture log(veltra::log::logger("channel_access_editor"));
  auto dom = mount("");
  dom->click(*dom->find_by_attribute("class", "access-tick-all"));
  save(*dom);
  // Running until idle gives a request the chance to go out, so finding none afterwards means
  // something.
  veltra::testing::run_until_idle();
  // Without a server id the entry is stored under the empty key.
  EXPECT_EQ(CHANNEL_ACCESS.peek().at(""), (ChannelAccess{{}, {}, false, false}));
  EXPECT_TRUE(
      log.contains("channel-access-sync: channel has no server uuid yet \u2014 gateway PATCH skipped (absent "
                   "row = open until "
                   "the channel registers and access is re-saved)"));
  EXPECT_TRUE(stand_in().requests("chat_api").empty());
  EXPECT_EQ(closes_, 1);
}

TEST_F(AccessEditor, LawEnforcementModeRefusesSaveAndKeepsItOpen) {
  group_members::record_group_owner_id(kGroup, kOwn);
  le_mode::LE_SESSION_ACTIVE.set(true);
  auto dom = mount();
  dom->click(*dom->find_by_attribute("class", "access-tick-all"));
  save(*dom);
  // The mode is global state outside the editor, so the test switches it off itself once Save has
  // been refused.
  le_mode::LE_SESSION_ACTIVE.set(false);
  // The whole store must be empty, not just this channel's entry, so an entry left by another test
  // would fail here too.
  EXPECT_TRUE(CHANNEL_ACCESS.peek().empty());
  EXPECT_EQ(closes_, 0);
  EXPECT_FALSE(dom->find_by_text(kAccessEditRefusal)) << "the toast says why, not the dialog";
}

}  // namespace
}  // namespace tavik::chat_list
