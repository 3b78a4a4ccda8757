// Friend tags: the presets kept, what a friend or a non-friend shows, and
// the contact card's chip toggle with its post to the service.

#include "src/ui/contact_card/friend_state/friend_tags.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "veltra/testing/run.h"

namespace tavik::friend_state {
namespace {

using Tags = std::vector<std::string>;
using nlohmann::json;

constexpr const char* kPeer = "tavikaccountid9";

class FriendTagsTest : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    api::FriendshipServices services;
    services.schedule_user_state_push = [this] { ++pushes_; };
    api::install_friendship_services(std::move(services));
  }
  void TearDown() override {
    api::testing::reset_friendship_services();
    StandInTest::TearDown();
  }
  // Tells a missing entry (nullopt) from an entry with an empty list, which matters because an
  // empty result must remove the entry.
  static std::optional<Tags> stored(const char* id) {
    const FriendTags& tags = FRIEND_TAGS.peek();
    auto found = tags.find(id);
    if (found == tags.end()) return std::nullopt;
    return found->second;
  }
  // The bodies the service received for the peer's tags, in order.
  static std::vector<json> tag_posts() {
    std::vector<json> out;
    for (const json& post : stand_in().requests("chat_api", std::string("/v1/me/friend-tags/") + kPeer))
      out.push_back(json::parse(post.at("body_text").get<std::string>()));
    return out;
  }
  int pushes_ = 0;
};

TEST_F(FriendTagsTest, OnlyThePresetsAreKept) {
  // "friend" and "homies" are no presets and the second "Work" is a repeat, which leaves "Work"
  // and "VIP" in the order given.
  set_friend_tags(" tavikaccountid9 ", {"friend", "Work", "homies", "Work", "VIP"});
  EXPECT_EQ(stored(kPeer), (Tags{"Work", "VIP"}));
  // The pseudo-tag is no preset, and "WORK" does not match "Work" because case counts.
  set_friend_tags(kPeer, {"Not friends yet", "WORK"});
  EXPECT_EQ(stored(kPeer), std::nullopt) << "nothing left removes the entry";
  set_friend_tags(" ", {"Work"});
  EXPECT_TRUE(FRIEND_TAGS.peek().empty());
  // The first two calls push, the second although it only removed the entry; the blank id does
  // not.
  EXPECT_EQ(pushes_, 2);
  veltra::reset_all_global_signals();
  EXPECT_TRUE(FRIEND_TAGS.peek().empty()) << "saved";
}

TEST_F(FriendTagsTest, WhatAFriendAndANonFriendShow) {
  EXPECT_EQ(friend_tags_for(kPeer, true), std::set<std::string>{"Contact"});
  EXPECT_EQ(friend_tags_for(kPeer, false), std::set<std::string>{"Not friends yet"});
  // Set directly, because set_friend_tags would have filtered "Not friends yet" out before
  // friend_tags_for could be tested on it.
  FRIEND_TAGS.set({{kPeer, {"School", "Not friends yet", "Contact", "Work"}}});
  EXPECT_EQ(friend_tags_for(kPeer, true), (std::set<std::string>{"Contact", "School", "Work"}));
  EXPECT_EQ(friend_tags_for(kPeer, false), std::set<std::string>{"Not friends yet"});
  EXPECT_EQ(friend_tag_filter_list(kPeer), (Tags{"Contact", "Work", "School"})) << "palette order";
  // With only the pseudo-tag stored, a friend has nothing left to show and falls back to the
  // default.
  FRIEND_TAGS.set({{kPeer, {"Not friends yet"}}});
  EXPECT_EQ(friend_tag_filter_list(kPeer), Tags{"Contact"});
}

TEST_F(FriendTagsTest, TheChipToggle) {
  // Each row gives the stored tags before the toggle, the chip and friendship used, and the tags
  // expected after. The field changes says whether one push and one post must follow.
  struct Case {
    std::optional<Tags> before;
    const char* tag;
    bool is_friend;
    std::optional<Tags> after;  // none: no entry
    bool changes;
  } cases[] = {
      {std::nullopt, "Work", true, Tags{"Work"}, true},
      {Tags{"Work", "VIP"}, "Work", true, Tags{"VIP"}, true},
      {Tags{"Work"}, "Work", true, Tags{"Work"}, false},  // the only tag stays
      {Tags{"Not friends yet", "Work"}, "VIP", true, Tags{"Work", "VIP"}, true},
      {Tags{"Work"}, "Not friends yet", true, Tags{"Work"}, false},
      {std::nullopt, "Work", false, std::nullopt, false},
      {Tags{"Work"}, "Not friends yet", false, Tags{"Not friends yet"}, true},
      {Tags{"Not friends yet"}, "Not friends yet", false, std::nullopt, true},
  };
  int expected_posts = 0;
  for (const Case& c : cases) {
    FriendTags map;
    if (c.before) map[kPeer] = *c.before;
    // Replaces the whole map, so no row sees the result of the one before it.
    FRIEND_TAGS.set(map);
    // The push count, unlike the posts, starts again for each row.
    pushes_ = 0;
    toggle_friend_tag(kPeer, c.tag, c.is_friend);
    EXPECT_EQ(stored(kPeer), c.after) << c.tag << " friend=" << c.is_friend;
    EXPECT_EQ(pushes_, c.changes ? 1 : 0) << c.tag;
    if (c.changes) ++expected_posts;
    // The post runs as a background task, so the test has to wait for it. An ASSERT, because
    // back() below needs at least one post to exist.
    ASSERT_TRUE(
        veltra::testing::run_until([&] { return tag_posts().size() == std::size_t(expected_posts); }));
    // When the entry was removed, the body must carry an empty tag list.
    if (c.changes) EXPECT_EQ(tag_posts().back(), (json{{"tags", c.after.value_or(Tags{})}})) << c.tag;
  }
}

}  // namespace
}  // namespace tavik::friend_state
