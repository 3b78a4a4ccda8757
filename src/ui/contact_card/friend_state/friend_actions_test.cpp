// The friend actions against the stand-in: what each sends, what it changes
// once the service agreed, and the text a failure leaves for the toast.

#include "src/ui/contact_card/friend_state/friend_actions.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/contact_card/friend_state/blocked_users.h"
#include "src/ui/contact_card/friend_state/friend_sets.h"
#include "src/ui/contact_card/friend_state/friend_tags.h"
#include "src/ui/contact_card/friend_state/incoming_requests.h"
#include "src/ui/state/home_notifications/home_feed.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/member_names/account_display_name.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/testing/fake_desktop.h"
#include "veltra/testing/test_dom.h"
#include "veltra/vdom/hooks.h"
#include "wire/proto/friendship_records.pb.h"

namespace tavik::friend_state {
namespace {

using Ids = std::set<std::string>;
using nlohmann::json;

// The sets are compared with this exact spelling, so the tests that pass it with spaces around it
// also prove the trimming.
constexpr const char* kPeer = "tavikaccountid9";
// The stand-in keys the signed-in account by its bearer.
constexpr const char* kOwnOnService = "token-of-seven";

veltra::Element ErrorToaster() {
  // The component draws nothing. It exists to host the effect, which gives the signal read inside
  // toast_friend_action_error a subscriber.
  veltra::use_effect(toast_friend_action_error);
  return veltra::empty();
}

// Gives each test a service without friendships and a hook that counts the scheduled pushes, so a
// test can tell whether an action reached its push.
class FriendActions : public api::StandInTest {
 protected:
  void SetUp() override {
    StandInTest::SetUp();
    stand_in().put_state("friendships", json::object());
    stand_in().put_state("friend-graph", {{"text", nullptr}});
    api::FriendshipServices services;
    // The hook captures the fixture, so TearDown has to reset the services before the fixture is
    // destroyed.
    services.schedule_user_state_push = [this] { ++pushes_; };
    api::install_friendship_services(std::move(services));
  }
  void TearDown() override {
    // Called after every test, also those that never inspect, so that a failed assertion cannot
    // carry the inspection into the next test.
    le_mode::exit_le_mode();
    api::testing::reset_friendship_services();
    StandInTest::TearDown();
  }

  static std::vector<json> posts(const char* path) {
    // Kept in a named value because both iterators must come from the same container; two separate
    // calls would give a begin and an end that do not belong together.
    const json recorded = stand_in().requests("chat_api", path);
    return {recorded.begin(), recorded.end()};
  }
  // The newest event is at the back of the feed. An empty feed reads as an empty line, so a
  // comparison fails with a message instead of reading past the end.
  static std::string last_home_line() {
    const auto& events = home_notifications::HOME_FEED_EVENTS.peek();
    return events.empty() ? std::string() : events.back().text();
  }
  // Sends with a fixed source and a blank context, so these requests get the short note. Tests
  // that care about the context build the input themselves.
  static void send(std::optional<std::string> id, std::string handle, std::vector<std::string> tags = {}) {
    run(send_friend_request({.account_id = std::move(id),
                             .handle = std::move(handle),
                             .source = "Nearby",
                             .tags = std::move(tags),
                             .context_label = ""}));
  }

  int pushes_ = 0;
};

TEST_F(FriendActions, SendingToSomeoneWhoAskedMovesThemFromReceivedToSent) {
  INCOMING_FRIEND_REQUESTS.set({kPeer});
  // The padded id must arrive as the bare one, both in the body and in the sets. The tags are sent
  // just as chosen, while the stored list folds "Work", "work" and "Work" into a single "Work".
  send(" tavikaccountid9 ", "nine", {"Work", "work", "Work"});

  const auto sent = posts("/v1/friend-requests");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "content-type"), "application/x-protobuf");
  const auto body = api::testing::recorded_body<wire::SendFriendRequest>(sent[0]);
  EXPECT_EQ(body.recipient_id(), kPeer);
  EXPECT_EQ(body.recipient_handle(), "nine");
  EXPECT_EQ(body.source(), "username") << "Nearby in capitals is no known source";
  EXPECT_EQ(std::vector<std::string>(body.tags().begin(), body.tags().end()),
            (std::vector<std::string>{"Work", "work", "Work"}));

  EXPECT_EQ(PENDING_FRIEND_REQUESTS.peek(), Ids{kPeer});
  EXPECT_TRUE(INCOMING_FRIEND_REQUESTS.peek().empty());
  EXPECT_EQ(FRIEND_TAGS.peek().at(kPeer), std::vector<std::string>{"Work"});
  EXPECT_TRUE(last_home_line().starts_with("Sent friend request to ")) << last_home_line();
  EXPECT_TRUE(FRIEND_ACTION_ERROR.peek().empty());
  // A lower bound, because the steps of one send may schedule more than one push.
  EXPECT_GE(pushes_, 1);

  // Drops the values held in memory, so the reads below have to come from the store.
  veltra::reset_all_global_signals();
  EXPECT_EQ(PENDING_FRIEND_REQUESTS.peek(), Ids{kPeer}) << "saved";
  EXPECT_TRUE(INCOMING_FRIEND_REQUESTS.peek().empty()) << "saved";
}

TEST_F(FriendActions, AMissingIdIsFoundFromTheHandle) {
  stand_in().put_state("me/tavikaccountid11", {{"username", "eleven"}});
  // The service knows the account as "eleven", so the lookup succeeds only if the at sign and the
  // capital letter are dealt with on the way.
  send(std::nullopt, "@Eleven");
  EXPECT_EQ(PENDING_FRIEND_REQUESTS.peek(), Ids{"tavikaccountid11"});
  EXPECT_EQ(
      api::testing::recorded_body<wire::SendFriendRequest>(posts("/v1/friend-requests").at(0)).recipient_id(),
      "tavikaccountid11");
}

TEST_F(FriendActions, TheHomeLineAndTheNotificationSayWhereTheCardWasOpened) {
  // Collects the desktop notifications posted while it is alive, so it is created before the first
  // send.
  veltra::testing::FakeNotifier desktop;
  // The name comes from the same function the action uses, which keeps the test independent of how
  // a peer without a profile is named.
  const std::string title = "Sent friend request to " + member_names::account_display_name(kPeer) + ".";
  const struct {
    const char* context;
    const char* note;
  } cases[] = {
      {" the Home feed ", "they tapped into your contact card from the Home feed"},
      {"  ", "they tapped into your contact card"},
  };
  for (const auto& c : cases) {
    // Emptied for each case, since the whole list is compared with a single expected notification.
    desktop.posted.clear();
    run(send_friend_request(
        {.account_id = kPeer, .handle = "nine", .source = "nearby", .tags = {}, .context_label = c.context}));
    EXPECT_EQ(last_home_line(), title + "\n" + c.note);
    EXPECT_EQ(desktop.posted, (std::vector<veltra::Notification>{{.title = title, .body = c.note}}))
        << c.context;
  }
}

TEST_F(FriendActions, AFailedSendSaysWhyAndChangesNothing) {
  // Each row gives only the answer; the loop adds the path and the count. A 400 shows the body's
  // own text, trimmed, or a fixed sentence when it is blank. A 403 names the block when the body
  // says so and otherwise uses one general text. The last row shows that a 200 with an unusable
  // body is a failure too.
  struct Case {
    json fault;
    const char* text;
  } cases[] = {
      {{{"status", 400}, {"body", "  already friends \n"}}, "already friends"},
      {{{"status", 400}, {"body", " "}}, "That request couldn't be completed."},
      {{{"status", 403}, {"body", {{"error", "blocked"}}}},
       "This account has blocked you, so your friend request can't be sent."},
      {{{"status", 403}, {"body", {{"error", "rate_limited"}}}},
       "Your account can't send friend requests right now."},
      {{{"status", 403}, {"body", "not json"}}, "Your account can't send friend requests right now."},
      {{{"status", 404}}, "Couldn't find that account on Tavik."},
      {{{"status", 502}}, "Something went wrong (error 502). Please try again."},
      {{{"status", 200}, {"body_base64", "//8="}},
       "Tavik returned an unexpected response. Please try again."},
  };
  // Taken by reference to non-const, as the loop completes the fault in place.
  for (Case& c : cases) {
    // Clears what the previous case recorded, so the count of one below speaks for this case alone
    // and shows that a failed send is not repeated.
    stand_in().reset();
    c.fault["path"] = "/v1/friend-requests";
    c.fault["count"] = 1;
    stand_in().add_fault(c.fault);
    send(kPeer, "nine", {"Work"});
    EXPECT_EQ(FRIEND_ACTION_ERROR.peek(), c.text) << c.fault.dump();
    EXPECT_EQ(posts("/v1/friend-requests").size(), 1u);
  }
  // Checked once after the loop, because anything that one of the eight failures had left behind
  // would still be here.
  EXPECT_TRUE(PENDING_FRIEND_REQUESTS.peek().empty());
  EXPECT_TRUE(FRIEND_TAGS.peek().empty());
  EXPECT_TRUE(home_notifications::HOME_FEED_EVENTS.peek().empty());
  EXPECT_EQ(pushes_, 0);
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek()) << "only a 403 that parses reaches the ban gate";

  // A moderated account's refusal reaches the ban gate first.
  stand_in().add_fault({{"path", "/v1/friend-requests"},
                        {"status", 403},
                        {"body", {{"error", "moderated"}, {"is_banned", true}}},
                        {"count", 1}});
  send(kPeer, "nine");
  // The text is the same as for a rate-limited account, so MODERATION_STATE is what tells the two
  // refusals apart.
  EXPECT_EQ(FRIEND_ACTION_ERROR.peek(), "Your account can't send friend requests right now.");
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek());
}

// The refusal is made on the client: the text matches that of a 403, yet no request was recorded.
TEST_F(FriendActions, NothingIsSentWhileInspecting) {
  le_mode::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid99");
  le_mode::enter_le_inspection(target);
  send(kPeer, "nine");
  EXPECT_TRUE(posts("/v1/friend-requests").empty());
  EXPECT_EQ(FRIEND_ACTION_ERROR.peek(), "Your account can't send friend requests right now.");
}

TEST_F(FriendActions, AcceptingMarksTheRequestHandledAndMakesAFriend) {
  // The service accepts only when it holds an open request from this sender to the signed-in
  // account; the next test leaves it out and is refused.
  stand_in().put_state("friend-request", {{"sender", kPeer}, {"recipient", kOwnOnService}});
  INCOMING_FRIEND_REQUESTS.set({kPeer});
  PENDING_FRIEND_REQUESTS.set({kPeer});
  // The peer starts in the received, sent and deleted sets at once, so the test sees that
  // accepting clears all three.
  DELETED_FRIENDS.set({kPeer});
  run(accept_friend_request_task(kPeer, "nine", {"Family", "Best"}));

  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{kPeer});
  EXPECT_TRUE(DELETED_FRIENDS.peek().empty());
  EXPECT_TRUE(INCOMING_FRIEND_REQUESTS.peek().empty());
  EXPECT_TRUE(PENDING_FRIEND_REQUESTS.peek().empty());
  EXPECT_EQ(HANDLED_FRIEND_REQUESTS.peek(), Ids{kPeer});
  // Of the two tags given, only "Family" is kept in the stored list.
  EXPECT_EQ(FRIEND_TAGS.peek().at(kPeer), std::vector<std::string>{"Family"});
  EXPECT_TRUE(last_home_line().starts_with("Accepted the friend request from ")) << last_home_line();

  veltra::reset_all_global_signals();
  EXPECT_EQ(HANDLED_FRIEND_REQUESTS.peek(), Ids{kPeer}) << "saved";
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{kPeer}) << "saved";
}

TEST_F(FriendActions, AnAcceptTheServiceRefusesChangesNothing) {
  INCOMING_FRIEND_REQUESTS.set({kPeer});
  run(accept_friend_request_task(kPeer, "nine", {"Family"}));  // no open request on the service
  // The same text as for a 404 on sending: both actions turn their errors into words through the
  // same function.
  EXPECT_EQ(FRIEND_ACTION_ERROR.peek(), "Couldn't find that account on Tavik.");
  EXPECT_TRUE(ACCEPTED_FRIENDS.peek().empty());
  // The request stays among the received ones, so the user can try again.
  EXPECT_EQ(INCOMING_FRIEND_REQUESTS.peek(), Ids{kPeer});
  EXPECT_TRUE(HANDLED_FRIEND_REQUESTS.peek().empty());
  EXPECT_TRUE(home_notifications::HOME_FEED_EVENTS.peek().empty());
}

TEST_F(FriendActions, BlockingWaitsForTheServiceAndUnblockingDoesNot) {
  // With a count of 1 the fault uses itself up on the first block, and the second one reaches the
  // service.
  stand_in().add_fault({{"path", "/v1/friendships/action"}, {"status", 500}, {"count", 1}});
  run(block_user_from_group(kPeer));
  EXPECT_TRUE(BLOCKED_USERS.peek().empty());
  EXPECT_EQ(FRIEND_ACTION_ERROR.peek(), "Something went wrong (error 500). Please try again.");

  // No toaster is mounted in this test, so the first failure's text would stay and spoil the
  // emptiness check that follows.
  FRIEND_ACTION_ERROR.set(std::string());
  run(block_user_from_group(" tavikaccountid9 "));
  EXPECT_EQ(BLOCKED_USERS.peek(), Ids{kPeer});
  EXPECT_TRUE(FRIEND_ACTION_ERROR.peek().empty());
  // Reads the store directly, past the signal, to show that the block was saved.
  EXPECT_EQ(load_id_set(kBlockedUsersKey), Ids{kPeer});

  // The card removes the id first; a refused unblock is only logged.
  remove_blocked_user(kPeer);
  stand_in().add_fault({{"path", "/v1/friendships/action"}, {"status", 500}, {"count", 1}});
  run(unblock_user_task(kPeer));
  // The refused unblock does not put the id back, because the task never touches the set.
  EXPECT_TRUE(BLOCKED_USERS.peek().empty());
  EXPECT_TRUE(FRIEND_ACTION_ERROR.peek().empty());
  run(unblock_user_task(kPeer));

  const auto actions = posts("/v1/friendships/action");
  // Refused posts are recorded as well, so four posts for four runs means that each run sent
  // exactly one.
  ASSERT_EQ(actions.size(), 4u);
  std::vector<std::string> words;
  for (const json& post : actions)
    words.push_back(api::testing::recorded_body<wire::FriendshipActionRequest>(post).action());
  EXPECT_EQ(words, (std::vector<std::string>{"block", "block", "unblock", "unblock"}));
}

TEST_F(FriendActions, AFailureIsToastedOnceAndCleared) {
  // Mounted before the send, so the effect is already subscribed when the error text arrives.
  veltra::testing::TestDom dom(ErrorToaster);
  stand_in().add_fault({{"path", "/v1/friend-requests"}, {"status", 404}, {"count", 1}});
  send(kPeer, "nine");
  // Lets the effect run, which shows the toast and clears the signal.
  dom.settle();
  EXPECT_TRUE(FRIEND_ACTION_ERROR.peek().empty());
  std::size_t shown = 0;
  for (const auto& script : dom.document().scripts())
    if (script->source().find(json("Couldn't find that account on Tavik.").dump()) != std::string::npos)
      ++shown;
  EXPECT_EQ(shown, 1u);
}

TEST_F(FriendActions, ARemovalThatFailsLeavesItsText) {
  ACCEPTED_FRIENDS.set({kPeer});
  stand_in().add_fault({{"path", "/v1/friendships/action"}, {"status", 401}, {"count", 1}});
  spawn_friendship_removal("delete", kPeer);
  // The removal runs in the background and gives the test nothing to await, so the loop is driven
  // until the text appears.
  ASSERT_TRUE(veltra::testing::run_until([] { return !FRIEND_ACTION_ERROR.peek().empty(); }));
  EXPECT_EQ(FRIEND_ACTION_ERROR.peek(), "You're signed out — please sign in again.");
  // The friend was entered before the call and must still be there after the refusal.
  EXPECT_EQ(ACCEPTED_FRIENDS.peek(), Ids{kPeer});
}

}  // namespace
}  // namespace tavik::friend_state
