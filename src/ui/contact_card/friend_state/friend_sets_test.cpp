/*
 * Exercises the stored friend-state sets: friends, former friends, requests, blocked, reported and
 * handled. The fixture starts each test on a fresh account and swaps the user-state push for a
 * counter, so a test can tell a change that was pushed from one that was not. Where saving
 * matters, a test resets the global signals or reads the store directly, which shows the value did
 * not live in memory alone.
 */
#include "src/ui/contact_card/friend_state/friend_sets.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/media/sign_out_wipe.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/contact_card/friend_state/reported_users.h"

namespace tavik::friend_state {
namespace {

using Ids = std::set<std::string>;

class FriendSets : public ::testing::Test {
 protected:
  void SetUp() override {
    app_client_store::testing::start_fresh_account();
    api::FriendshipServices services;
    // Counts the scheduled pushes instead of running any.
    services.schedule_user_state_push = [this] { ++pushes_; };
    api::install_friendship_services(std::move(services));
  }
  // The installed callback captures this fixture, so it has to be removed before the fixture is
  // destroyed.
  void TearDown() override { api::testing::reset_friendship_services(); }

  int pushes_ = 0;
};

TEST_F(FriendSets, AcceptingAndRemovingMoveAnIdBetweenFriendsAndFormerFriends) {
  // The spaces show that the id is trimmed before it is stored; the lookup below trims its
  // argument too.
  mark_friend_deleted(" tavikaccountid9 ");
  EXPECT_EQ(DELETED_FRIENDS.peek(), Ids{"tavikaccountid9"});
  EXPECT_TRUE(is_deleted_friend("tavikaccountid9 "));

  mark_friend_accepted("tavikaccountid9");
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{"tavikaccountid9"});
  EXPECT_TRUE(DELETED_FRIENDS.peek().empty());
  EXPECT_FALSE(is_deleted_friend("tavikaccountid9"));

  mark_friend_deleted("tavikaccountid9");
  EXPECT_TRUE(ACCEPTED_FRIENDS.peek().empty());
  EXPECT_TRUE(is_deleted_friend("tavikaccountid9"));
  // Three moves, each touching two sets, make three pushes and not six.
  EXPECT_EQ(pushes_, 3);

  // What is stored survives the account's state being read again.
  veltra::reset_all_global_signals();
  EXPECT_TRUE(ACCEPTED_FRIENDS.peek().empty());
  EXPECT_EQ(DELETED_FRIENDS.peek(), Ids{"tavikaccountid9"});
}

TEST_F(FriendSets, SigningOutLeavesNoFriendsOrRequests) {
  mark_friend_accepted("tavikaccountid9");
  add_pending_friend_request("tavikaccountid8");
  mark_friend_deleted("tavikaccountid6");
  // Goes through the real sign-out wipe, whereas the last test in this file switches accounts with
  // the store's test helper.
  media::sign_out_wipe();
  EXPECT_TRUE(ACCEPTED_FRIENDS.peek().empty());
  EXPECT_TRUE(PENDING_FRIEND_REQUESTS.peek().empty());
  EXPECT_TRUE(DELETED_FRIENDS.peek().empty());
}

TEST_F(FriendSets, SentRequestsAreAddedAndRemovedAndEachChangeIsPushed) {
  add_pending_friend_request("tavikaccountid8");
  add_pending_friend_request("tavikaccountid9");
  remove_pending_friend_request(" tavikaccountid8");
  remove_pending_friend_request("tavikaccountid8");  // already gone: still saved and pushed
  EXPECT_EQ(PENDING_FRIEND_REQUESTS.peek(), Ids{"tavikaccountid9"});
  // Two adds and two removes make four pushes; the second remove counts although the id was
  // already gone.
  EXPECT_EQ(pushes_, 4);
  veltra::reset_all_global_signals();
  EXPECT_EQ(PENDING_FRIEND_REQUESTS.peek(), Ids{"tavikaccountid9"});
}

TEST_F(FriendSets, ABlankIdChangesNothingAndPushesNothing) {
  // Covers both an id that is empty from the start and one that becomes empty only after trimming.
  for (const char* blank : {"", "   "}) {
    mark_friend_accepted(blank);
    mark_friend_deleted(blank);
    add_pending_friend_request(blank);
    remove_pending_friend_request(blank);
    EXPECT_FALSE(is_deleted_friend(blank));
  }
  EXPECT_TRUE(ACCEPTED_FRIENDS.peek().empty());
  EXPECT_TRUE(DELETED_FRIENDS.peek().empty());
  EXPECT_TRUE(PENDING_FRIEND_REQUESTS.peek().empty());
  EXPECT_EQ(pushes_, 0);
}

TEST_F(FriendSets, BlockingSavesAndPushesEvenWhenTheIdWasBlocked) {
  add_blocked_user(" tavikaccountid9 ");
  add_blocked_user("tavikaccountid9");
  EXPECT_EQ(BLOCKED_USERS.peek(), Ids{"tavikaccountid9"});
  // The second add leaves the set unchanged, yet it is saved and pushed, so the count is 2. The
  // blank id that follows leaves it at 2.
  EXPECT_EQ(pushes_, 2);
  add_blocked_user("  ");
  EXPECT_EQ(pushes_, 2);
  EXPECT_TRUE(is_blocked_user(" tavikaccountid9"));
  EXPECT_FALSE(is_blocked_user(" "));
  remove_blocked_user("tavikaccountid9 ");
  // Reads the store rather than the signal, which proves that the removal was saved.
  EXPECT_TRUE(load_id_set(kBlockedUsersKey).empty());
  EXPECT_EQ(pushes_, 3);
}

// Handled requests differ from the other sets: the key is neither trimmed nor refused when blank,
// so " ann " keeps its spaces and "" becomes a member.
TEST_F(FriendSets, AHandledRequestIsKeptAsGivenEvenBlank) {
  mark_friend_request_handled(" ann ");
  mark_friend_request_handled("");
  EXPECT_EQ(HANDLED_FRIEND_REQUESTS.peek(), (Ids{"", " ann "}));
  EXPECT_EQ(pushes_, 2);
  veltra::reset_all_global_signals();
  EXPECT_EQ(HANDLED_FRIEND_REQUESTS.peek(), (Ids{"", " ann "}));
}

TEST_F(FriendSets, TheSaversWriteTheWholeSetAndPushNothing) {
  // Pairs each key with its saver, so a saver that wrote under the wrong key would leave "stale"
  // in place and fail its row.
  struct Case {
    std::string_view key;
    void (*save)();
  } cases[] = {
      {kAcceptedFriendsKey, save_accepted_friends},
      {kDeletedFriendsKey, save_deleted_friends},
      {kPendingFriendRequestsKey, save_pending_friend_requests},
      {kIncomingFriendRequestsKey, save_incoming_friend_requests},
      {kBlockedUsersKey, save_blocked_users},
      {kReportedUsersKey, save_reported_users},
      {kHandledFriendRequestsKey, save_handled_friend_requests},
  };
  for (const Case& c : cases) {
    c.save();  // the set is read (empty) before the key is changed behind it
    // Changes the store without the signal knowing. The save after it must put the signal's empty
    // set back over "stale".
    store_id_set(c.key, {"stale"});
    c.save();
    EXPECT_TRUE(load_id_set(c.key).empty()) << c.key;
  }
  // Saving alone schedules nothing; the push belongs to the functions that change a set.
  EXPECT_EQ(pushes_, 0);
}

TEST_F(FriendSets, SignOutStartsTheNextAccountWithEmptySets) {
  mark_friend_accepted("tavikaccountid9");
  add_pending_friend_request("tavikaccountid8");
  // The sets are filled for one account and must read empty for the next, without being cleared
  // one by one.
  app_client_store::testing::start_fresh_account();
  EXPECT_TRUE(ACCEPTED_FRIENDS.peek().empty());
  EXPECT_TRUE(PENDING_FRIEND_REQUESTS.peek().empty());
}

}  // namespace
}  // namespace tavik::friend_state
