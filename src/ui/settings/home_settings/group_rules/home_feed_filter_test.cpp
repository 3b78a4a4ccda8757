/*
 * Runs the filter over small hand-made lists and compares the ids or picks that come out, in
 * order. The helpers build entries and drain the filter; the fixture puts two contacts into the
 * profile cache, which the block check needs to turn a chat title into an account id.
 */
#include "src/ui/settings/home_settings/group_rules/home_feed_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client_store/testing/fresh_account.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/proto/cache_records.pb.h"

namespace tavik::home_settings {
namespace {

using Flags = std::map<std::string, bool, std::less<>>;

// Unread defaults to 0, so the `you` flag lets a group through only where a test passes a count.
HomeFeedCandidate group(std::string id, std::string preview, std::int64_t unread = 0) {
  HomeFeedCandidate entry;
  entry.id = std::move(id);
  entry.title = "Group " + entry.id;
  entry.preview = std::move(preview);
  entry.unread_count = unread;
  entry.is_group = true;
  return entry;
}

// The default preview has no digits, so only the title counts towards the phone number check
// unless a test gives its own preview.
HomeFeedCandidate dm(std::string id, std::string title, std::string preview = "hi") {
  HomeFeedCandidate entry;
  entry.id = std::move(id);
  entry.title = std::move(title);
  entry.preview = std::move(preview);
  return entry;
}

std::vector<std::string> kept(const std::vector<HomeFeedCandidate>& entries, const HomeGroupRulesMap& rules,
                              const std::vector<std::string>& blocked = {}) {
  const Flags shell_flags;
  // The filter keeps references to these inputs, which is fine here because it is drained before
  // any of them goes out of scope.
  HomeFeedFilter filter({entries, rules, shell_flags, [&](std::string_view account) {
                           return std::ranges::find(blocked, account) != blocked.end();
                         }});
  std::vector<std::string> ids;
  while (auto pick = filter.next_home_feed_entry()) ids.push_back(pick->id);
  return ids;
}

class HomeFeedFilterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    store::CachedContact alice;
    // The surrounding spaces are deliberate: blocking the plain id must still match, which it does
    // only if the filter trims.
    alice.set_tavikaccountid(" tavikaccountid5 ");
    alice.set_username("alice");
    api::store_cached_contact(alice);
    store::CachedContact bob;
    bob.set_tavikaccountid("tavikaccountid6");
    bob.set_username("bob");
    api::store_cached_contact(bob);
  }
  // Starts a fresh account again, so that the two contacts do not reach later tests.
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

TEST_F(HomeFeedFilterTest, GroupsFollowTheirRuleOrTheDefault) {
  // The flags are in the order dm_fr, all, everyone, you, role.
  const HomeGroupRulesMap rules{
      {"everyone", {false, false, true, false, false}},
      {"you", {false, false, false, true, false}},
      {"role", {false, false, false, false, true}},
      {"off", {false, false, false, false, false}},
  };
  // "self" has no rule and would pass by default, so its absence shows the id check. "everyone"
  // and "you" appear twice, once matching and once not, and each must come out once.
  const std::vector<HomeFeedCandidate> entries{
      group("self", "x"),
      group("no-rule", "plain"),
      group("everyone", "Look @EVERYONE"),
      group("everyone", "nothing here"),
      group("you", "plain", 2),
      group("you", "plain @everyone", 0),
      group("role", "ping @Role now"),
      group("off", "@everyone @role", 9),
  };
  EXPECT_EQ(kept(entries, rules), (std::vector<std::string>{"no-rule", "everyone", "you", "role"}));
}

TEST_F(HomeFeedFilterTest, DirectMessagesPassUnlessBlockedOrAStrangerWithoutAnyGroupsDmFr) {
  HomeFeedCandidate by_alt = dm("d-alt", "Robert");
  // No profile is stored under "Robert", so the peer is found through "bob" and blocked as
  // tavikaccountid6.
  by_alt.alt_account_key = "bob";
  HomeFeedCandidate related = dm("d-related", "carol");
  related.related_accounts = {"tavikaccountid9"};
  HomeFeedCandidate counted = dm("d-counted", "dave");
  counted.related_count = 1;
  const std::vector<HomeFeedCandidate> entries{
      dm("d-alice", "alice"),
      by_alt,
      dm("d-stranger", "eve"),
      dm("d-phone", "555", "0100 call me"),
      dm("d-six", "555", "010"),
      related,
      counted,
  };
  // One group with default flags is enough to turn the stranger check on, since the map is no
  // longer empty.
  const HomeGroupRulesMap no_dm_fr{{"g", HomeGroupRules{}}};

  EXPECT_EQ(kept(entries, {}, {"tavikaccountid5", "tavikaccountid6"}),
            (std::vector<std::string>{"d-stranger", "d-phone", "d-six", "d-related", "d-counted"}))
      << "a blocked peer (by title, else by the other key, id trimmed) never passes; an empty map lets the "
         "rest through";
  // The chats with alice and bob drop out too: a cached profile alone does not make a peer known.
  // "d-six" has 3 + 3 digits and fails, "d-phone" has 3 + 4 and passes.
  EXPECT_EQ(kept(entries, no_dm_fr), (std::vector<std::string>{"d-phone", "d-related", "d-counted"}))
      << "with rules but no DM/FR only seven digits across title and preview, or shared contacts, pass";
  EXPECT_EQ(kept(entries, {{"g", HomeGroupRules{}}, {"h", {true, false, false, false, false}}}).size(),
            entries.size())
      << "one group's DM/FR lets strangers in";
}

TEST_F(HomeFeedFilterTest, TheFlagIsTrueForAGroupElseTheShellsElseTheEntrys) {
  HomeFeedCandidate own = dm("d1", "x1234567");
  own.flag = true;
  const std::vector<HomeFeedCandidate> entries{group("g", "x"), own, dm("d2", "y1234567"),
                                               dm("d3", "z1234567")};
  const HomeGroupRulesMap rules;
  // d1 has its own flag set but the shell says false, d2 is the reverse, and d3 is missing here
  // and keeps its own false.
  const Flags shell_flags{{"d1", false}, {"d2", true}};
  HomeFeedFilter filter({entries, rules, shell_flags, {}});
  std::vector<HomeFeedPick> picks;
  while (auto pick = filter.next_home_feed_entry()) picks.push_back(*pick);
  EXPECT_EQ(picks, (std::vector<HomeFeedPick>{{"g", true}, {"d1", false}, {"d2", true}, {"d3", false}}));
  // Asking again after the end must give none and not start over.
  EXPECT_EQ(filter.next_home_feed_entry(), std::nullopt) << "stays at the end";
}

}  // namespace
}  // namespace tavik::home_settings
