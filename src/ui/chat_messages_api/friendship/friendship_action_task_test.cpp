#include "src/ui/chat_messages_api/friendship/friendship_action_task.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "wire/proto/friendship_records.pb.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using testing::recorded_body;

// Every neighbour call, in order.
class FriendshipActionTask : public StandInTest {
 protected:
  // The three lookups return fixed values and record nothing; only the callbacks that change or
  // show something add to the list. "@sam" is the one key with a cached account id, so other keys
  // are posted as given, apart from trimming.
  void SetUp() override {
    StandInTest::SetUp();
    install_friendship_services({
        .profile_label_for = [](std::string_view key) -> std::optional<std::string> {
          if (key == "@sam") return "tavikaccountid9";
          return std::nullopt;
        },
        .account_display_name = [](std::string_view) { return std::string("Sam"); },
        .cached_avatar_url = [](std::string_view) -> std::optional<std::string> {
          return "https://media.test/sam";
        },
        .remove_pending_friend_request =
            [this](std::string_view id) { calls.push_back("pending-" + std::string(id)); },
        .mark_friend_deleted = [this](std::string_view id) { calls.push_back("deleted+" + std::string(id)); },
        .show_desktop_notification =
            [this](std::string_view text, std::string_view name, std::optional<std::string> avatar) {
              calls.push_back(fmt::format("notify {} | {} | {}", text, name, avatar.value_or("-")));
            },
        .schedule_user_state_push = [this] { calls.push_back("push"); },
        .request_friendship_rehydrate = [this] { calls.push_back("rehydrate"); },
    });
  }
  // The callbacks hold a pointer to this fixture, so they are removed before it goes away; left
  // installed, they would point at a destroyed object in the next test.
  void TearDown() override {
    testing::reset_friendship_services();
    StandInTest::TearDown();
  }

  std::vector<std::string> calls;
};

// The two sides see different keys: the local sets get "@sam" as the caller wrote it, while the
// posted body carries the account id found for it.
TEST_F(FriendshipActionTask, ACancelWithdrawsThePendingRequest) {
  EXPECT_TRUE(run(friendship_action_task("@sam", "cancel", std::nullopt)));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "pending-@sam",
                       "notify Cancelled the friend request you sent to Sam. | Sam | https://media.test/sam",
                       "push",
                       "rehydrate",
                   }));
  const auto sent = recorded_body<wire::FriendshipActionRequest>(
      stand_in().requests("chat_api", "/v1/friendships/action").at(0));
  EXPECT_EQ(sent.other(), "tavikaccountid9") << "the cached profile names the account";
}

// The same sequence as a cancel, except that the first call marks the friend as deleted and the
// notification has the removal text.
TEST_F(FriendshipActionTask, ADeleteRemovesTheFriend) {
  EXPECT_TRUE(run(friendship_action_task("tavikaccountid9", "delete", std::nullopt)));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "deleted+tavikaccountid9",
                       "notify Removed Sam from your friends list. | Sam | https://media.test/sam",
                       "push",
                       "rehydrate",
                   }));
}

TEST_F(FriendshipActionTask, AFailureChangesNothingAndGivesItsText) {
  stand_in().add_fault({{"path", "/v1/friendships/action"}, {"status", 404}});
  auto result = run(friendship_action_task("tavikaccountid9", "delete", std::nullopt));
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), "Couldn't find that account on Tavik.");
  // An empty list proves that the early return comes before the first neighbour call, so a failed
  // post shows no notification and pushes no state.
  EXPECT_TRUE(calls.empty());
}

// Clearing the services that SetUp installed leaves every callback unset, and the action must
// still succeed. With no profile lookup the key is only trimmed, so " tavikaccountid9 " is posted
// without its spaces.
TEST_F(FriendshipActionTask, MissingNeighboursAreSkipped) {
  testing::reset_friendship_services();
  EXPECT_TRUE(run(friendship_action_task(" tavikaccountid9 ", "cancel", std::nullopt)));
  const auto sent = recorded_body<wire::FriendshipActionRequest>(
      stand_in().requests("chat_api", "/v1/friendships/action").at(0));
  EXPECT_EQ(sent.other(), "tavikaccountid9");
}

}  // namespace
}  // namespace tavik::api
