#include "src/ui/chat_messages_api/friendship/friendship_action.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "wire/proto/friendship_records.pb.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;
using testing::recorded_body;

using FriendshipAction = StandInTest;

constexpr const char* kPath = "/v1/friendships/action";

// Two posts cover both sides of the optional fields. The first has padding around the id, a note
// of only white space and no tags; the second has a real note and two tags, whose order must
// survive.
TEST_F(FriendshipAction, PostsTheActionWithTheBearer) {
  EXPECT_TRUE(run(post_friendship_action("  tavikaccountid9 ", "cancel", " \t", {})));
  EXPECT_TRUE(run(post_friendship_action("tavikaccountid9", "delete", "bye", {"close friends", "work"})));

  const json recorded = stand_in().requests("chat_api", kPath);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(StandIn::header(recorded[0], "content-type"), "application/x-protobuf");
  const auto cancel = recorded_body<wire::FriendshipActionRequest>(recorded[0]);
  EXPECT_EQ(cancel.action(), "cancel");
  EXPECT_EQ(cancel.other(), "tavikaccountid9");
  // Presence is tested rather than an empty value, because a note written as blank text would also
  // have to fail here.
  EXPECT_FALSE(cancel.has_note()) << "a blank note is not written";
  EXPECT_EQ(cancel.tags_size(), 0);
  const auto remove = recorded_body<wire::FriendshipActionRequest>(recorded[1]);
  EXPECT_EQ(remove.note(), "bye");
  EXPECT_EQ(std::vector<std::string>(remove.tags().begin(), remove.tags().end()),
            (std::vector<std::string>{"close friends", "work"}));
}

TEST_F(FriendshipAction, RefusedWhileInspectingOrSignedOut) {
  le_mode::LeInspectionState target;
  target.set_target_tavikaccountid("tavikaccountid99");
  le_mode::enter_le_inspection(target);
  auto inspecting = run(post_friendship_action("tavikaccountid9", "delete", std::nullopt, {}));
  ASSERT_FALSE(inspecting);
  EXPECT_EQ(inspecting.error(), ApiError::of(ApiError::Kind::Forbidden));
  // Inspection has to end before the next case. It is checked first in the post, so it would
  // answer Forbidden and hide the SignedOut result.
  le_mode::exit_le_mode();

  sign_in("");
  auto signed_out = run(post_friendship_action("tavikaccountid9", "cancel", std::nullopt, {}));
  ASSERT_FALSE(signed_out);
  EXPECT_EQ(signed_out.error(), ApiError::of(ApiError::Kind::SignedOut));
  EXPECT_TRUE(stand_in().requests().empty());
}

// Each case pairs a fault with the error and the text it must produce. The 400 rows show that the
// error keeps the body untouched while the text trims it, and the "close" row has no status
// because the connection ends without an answer.
TEST_F(FriendshipAction, RefusalsAndTheirTexts) {
  struct Case {
    json fault;
    ApiError error;
    const char* text;
  } cases[] = {
      {{{"status", 400}, {"body", "  not friends \n"}},
       ApiError::bad_request("  not friends \n"),
       "not friends"},
      {{{"status", 400}, {"body", " "}}, ApiError::bad_request(" "), "That request couldn't be completed."},
      {{{"status", 401}},
       ApiError::of(ApiError::Kind::Unauthorized),
       "You're signed out — please sign in again."},
      {{{"status", 403}, {"body", {{"error", "moderated"}}}},
       ApiError::of(ApiError::Kind::Forbidden),
       "Your account can't send friend requests right now."},
      {{{"status", 404}}, ApiError::of(ApiError::Kind::NotFound), "Couldn't find that account on Tavik."},
      {{{"status", 502}}, ApiError::other(502), "Something went wrong (error 502). Please try again."},
      {{{"action", "close"}},
       ApiError::of(ApiError::Kind::Network),
       "Couldn't reach Tavik. Please check your connection and try again."},
  };
  for (Case& c : cases) {
    stand_in().reset();
    c.fault["path"] = kPath;
    stand_in().add_fault(c.fault);
    auto result = run(post_friendship_action("tavikaccountid9", "delete", std::nullopt, {}));
    ASSERT_FALSE(result) << c.text;
    EXPECT_EQ(result.error(), c.error) << c.text;
    EXPECT_EQ(friend_error_text(result.error()), c.text);
  }
  // The "moderated" 403 row is the one that sets this state; the rows that follow it in the loop
  // must leave it set.
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek()) << "the 403 passed the response gate";
  // No row above yields these three kinds, so their texts are checked on errors built by hand.
  // SignedOut must read the same as the 401 row.
  EXPECT_EQ(friend_error_text(ApiError::of(ApiError::Kind::Blocked)),
            "This account has blocked you, so your friend request can't be sent.");
  EXPECT_EQ(friend_error_text(ApiError::of(ApiError::Kind::MalformedResponse)),
            "Tavik returned an unexpected response. Please try again.");
  EXPECT_EQ(friend_error_text(ApiError::of(ApiError::Kind::SignedOut)),
            "You're signed out — please sign in again.");
}

}  // namespace
}  // namespace tavik::api
