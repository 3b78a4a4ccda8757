#include "src/ui/settings/block_list/block_list_page.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "client_store/typed_access.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/state/le_inspect_data/le_inspect_data.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "veltra/testing/test_dom.h"

namespace tavik::settings_block_list {
namespace {

using veltra::testing::TestDom;

constexpr const char* kMonospace = "ui-monospace, SFMono-Regular, Menlo, monospace";

class BlockListPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    api::FriendshipServices services;
    services.schedule_user_state_push = [this] { ++pushes_; };
    api::install_friendship_services(std::move(services));
  }
  void TearDown() override {
    le_mode::LE_SESSION_ACTIVE.set(false);
    le_mode::LE_INSPECTING.set(std::nullopt);
    api::testing::reset_friendship_services();
    app_client_store::testing::start_fresh_account();
  }

  static void cache_username(const std::string& id, const std::string& username) {
    store::CachedContact contact;
    contact.set_tavikaccountid(id);
    contact.set_display_name("Someone");
    if (!username.empty()) contact.set_username(username);
    api::store_cached_contact(contact);
  }

  static std::vector<std::string> names(const TestDom& dom) {
    std::vector<std::string> out;
    for (auto id : dom.find_all_by_attribute("data-blocked-name", "1")) out.push_back(dom.text(id));
    return out;
  }

  int pushes_ = 0;
};

TEST_F(BlockListPageTest, ListsBlocksByIdWithUsernamesAndUnblocks) {
  TestDom dom(BlockListPage);
  EXPECT_EQ(dom.text(*dom.find_by_id("block-list-empty")), "No one is blocked.");

  cache_username("b-id", "bea");
  cache_username("Z-id", "");
  friend_state::BLOCKED_USERS.set({"b-id", "a-id", "Z-id", "\xc3\xa9-id"});
  dom.settle();
  // Byte order: "Z" before "a", and the two-byte "é" last.
  EXPECT_EQ(names(dom), (std::vector<std::string>{"Z-id", "a-id", "@bea", "\xc3\xa9-id"}));
  const auto rows = dom.find_all_by_attribute("data-blocked-name", "1");
  EXPECT_EQ(dom.style(rows[0], "font-family"), kMonospace);
  EXPECT_EQ(dom.style(rows[2], "font-family"), std::nullopt);
  EXPECT_EQ(dom.text(*dom.find_by_attribute("data-blocked-row", "b-id")), "@beaBlockedUnblock");

  dom.click(*dom.find_by_attribute("data-unblock", "b-id"));
  EXPECT_FALSE(dom.find_by_attribute("data-blocked-row", "b-id"));
  EXPECT_EQ(friend_state::BLOCKED_USERS.peek(), (std::set<std::string>{"Z-id", "a-id", "\xc3\xa9-id"}));
  EXPECT_EQ(pushes_, 1);

  // A blank id changes nothing and pushes nothing.
  friend_state::remove_blocked_user("   ");
  EXPECT_EQ(friend_state::BLOCKED_USERS.peek().size(), 3u);
  EXPECT_EQ(pushes_, 1);
  EXPECT_FALSE(dom.find_by_id("le-reported"));
}

TEST_F(BlockListPageTest, LawEnforcementShowsTheInspectedBlocksReportsAndReactions) {
  friend_state::BLOCKED_USERS.set({"own-block"});
  le_mode::LE_SESSION_ACTIVE.set(true);
  le_inspect_data::clear_le_inspect_data();
  TestDom dom(BlockListPage);
  // No inspected graph yet: nobody, and no extra sections.
  EXPECT_EQ(dom.text(*dom.find_by_id("block-list-empty")), "No one is blocked.");
  EXPECT_FALSE(dom.find_by_id("le-reported"));
  EXPECT_FALSE(dom.find_by_id("le-reactions"));

  const auto generation = le_inspect_data::le_inspect_generation();
  using le_inspect_data::write_le_inspect;
  wire::UserGroupRecord group;
  group.set_id("g1");
  group.set_name("Hikers");
  ASSERT_TRUE(write_le_inspect(generation, le_inspect_data::LE_INSPECT_GROUPS, {group}));
  models::DmChannelSummary dm;
  dm.channel_id = "dm1";
  dm.peer_username = "carl";
  dm.peer_tavikaccountid = "u9";
  ASSERT_TRUE(write_le_inspect(generation, le_inspect_data::LE_INSPECT_DM_CHANNELS, {dm}));
  // The graph's blocks, named by the usernames its rich entries carry.
  models::FriendGraph graph;
  graph.blocked = {"u2", "u1"};
  models::FriendEntry ann;
  ann.tavikaccountid = "u2";
  ann.username = "ann";
  models::FriendEntry dot;
  dot.tavikaccountid = "u7";
  dot.username = "dot";
  graph.blocked_rich = {ann};
  graph.accepted_rich = {dot};
  ASSERT_TRUE(write_le_inspect(generation, le_inspect_data::LE_INSPECT_FRIENDS, graph));
  wire::UserStateSnapshot state;
  ASSERT_TRUE(le_inspect_data::write_le_inspect(generation, le_inspect_data::LE_INSPECT_STATE, state));
  dom.settle();
  EXPECT_EQ(names(dom), (std::vector<std::string>{"u1", "@ann"}));
  EXPECT_FALSE(dom.find_by_text("Unblock"));
  EXPECT_FALSE(dom.find_by_id("le-reported")) << "an empty list adds no section";
  EXPECT_FALSE(dom.find_by_id("le-reactions"));

  state.add_reported_users_by_tavikaccountid("u9");
  state.add_reported_users_by_tavikaccountid("u7");
  state.add_reported_users_by_tavikaccountid("u3");
  auto* in_group = state.add_my_reactions();
  in_group->set_chat_id("g1");
  in_group->set_message_id(12);
  in_group->set_emoji("\xf0\x9f\x91\x8d");
  auto* in_dm = state.add_my_reactions();
  in_dm->set_chat_id("dm1");
  in_dm->set_message_id(3);
  in_dm->set_emoji("\xe2\x9d\xa4");
  ASSERT_TRUE(le_inspect_data::write_le_inspect(generation, le_inspect_data::LE_INSPECT_STATE, state));
  dom.settle();
  EXPECT_EQ(dom.text(*dom.find_by_id("le-reported")), "Reported by this account@carl@dotu3");
  EXPECT_EQ(dom.text(*dom.find_by_id("le-reactions")),
            "Message reactions\xf0\x9f\x91\x8dHikerson message #12\xe2\x9d\xa4@carlon message #3");

  // The own set never shows while inspecting; unblocking nothing changed it.
  EXPECT_EQ(friend_state::BLOCKED_USERS.peek(), (std::set<std::string>{"own-block"}));
  EXPECT_EQ(pushes_, 0);
}

}  // namespace
}  // namespace tavik::settings_block_list
