#include "src/ui/chat_messages_api/moderation/my_moderation_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using testing::base64_of;
using ui_flags::AppealStatus;

using MyModerationState = ModerationTest;

constexpr const char* kStatePath = "/v1/moderation/my-state";

TEST_F(MyModerationState, SeededStatesReadAsTheirAppealStatus) {
  // The part after the slash is the bearer token the lookup sends, which is how each case below
  // picks its state.
  stand_in().put_state("moderation-states/appeal-pending",
                       {{"appeal_status", "pending"}, {"has_active", true}});
  stand_in().put_state("moderation-states/appeal-rejected",
                       {{"appeal_status", "rejected"}, {"appeal_decided_at_ms", 1'772'668'800'000}});
  stand_in().put_state("moderation-states/appeal-rejected-untimed", {{"appeal_status", "rejected"}});
  // A status that appeal_status_of does not know reads the same as no appeal.
  stand_in().put_state("moderation-states/appeal-other", {{"appeal_status", "accepted"}});
  struct Case {
    const char* token;
    AppealStatus status;
  } cases[] = {
      {"appeal-pending", AppealStatus::pending()},
      {"appeal-rejected", AppealStatus::rejected(1'772'668'800'000)},
      {"appeal-rejected-untimed", AppealStatus::rejected(std::nullopt)},
      {"appeal-other", AppealStatus::not_appealed()},
      {"a-token-the-service-does-not-know", AppealStatus::not_appealed()},
  };
  for (const Case& c : cases) {
    auto lookup = run(fetch_my_moderation_state(c.token));
    EXPECT_EQ(appeal_status_of(lookup), c.status) << c.token;
  }
  // One request per case, the unknown token included; the first one recorded belongs to the first
  // case, whose token is checked next.
  const json recorded = stand_in().requests("accounts", kStatePath);
  ASSERT_EQ(recorded.size(), 5u);
  EXPECT_EQ(tavik::testing::StandIn::header(recorded[0], "authorization"), "Bearer appeal-pending");
  EXPECT_EQ(recorded[0].at("method"), "GET");
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek()) << "the lookup changes no notice state";
}

TEST_F(MyModerationState, FailuresAndHostileAnswersReadAsNotAppealed) {
  stand_in().put_state("moderation-states/t", {{"appeal_status", "pending"}});
  // Each fault breaks one step of the lookup: directory, transport, status or decoding. The body
  // for field key 0 is built with an explicit length of 2, because a string made from the literal
  // alone would end at its leading zero byte.
  struct Case {
    const char* what;
    json fault;
    ApiError::Kind kind;
  } cases[] = {
      {"500", {{"path", kStatePath}, {"status", 500}}, ApiError::Kind::Other},
      {"403 skips the gate",
       {{"path", kStatePath}, {"status", 403}, {"body", {{"error", "account_banned"}}}},
       ApiError::Kind::Forbidden},
      {"undecodable", {{"path", kStatePath}, {"body_base64", "/////w=="}}, ApiError::Kind::MalformedResponse},
      {"field key 0",
       {{"path", kStatePath}, {"body_base64", base64_of(std::string("\x00\x01", 2))}},
       ApiError::Kind::MalformedResponse},
      {"truncated text",
       {{"path", kStatePath}, {"body_base64", base64_of("\x4a\x07pend")}},
       ApiError::Kind::MalformedResponse},
      {"status sent as a number",
       {{"path", kStatePath}, {"body_base64", base64_of("\x48\x01")}},
       ApiError::Kind::MalformedResponse},
      {"connection lost", {{"path", kStatePath}, {"action", "close"}}, ApiError::Kind::Network},
      {"no directory", {{"path", "/v1/services"}, {"action", "close"}}, ApiError::Kind::Network},
  };
  for (const Case& c : cases) {
    // Drops the previous case's fault; the state seeded under "t" stays, so a fault that failed to
    // apply would show as a pending appeal.
    stand_in().reset();
    stand_in().add_fault(c.fault);
    auto lookup = run(fetch_my_moderation_state("t"));
    ASSERT_FALSE(lookup) << c.what;
    EXPECT_EQ(lookup.error().kind, c.kind) << c.what;
    EXPECT_EQ(appeal_status_of(lookup), AppealStatus::not_appealed()) << c.what;
  }
  EXPECT_FALSE(ui_flags::BANNED_ACCOUNT_NOTICE.peek()) << "no answer passed the response gate";
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek());

  // Without a fault the same token reads as pending, so the failures above came from the faults.
  stand_in().reset();
  EXPECT_EQ(appeal_status_of(run(fetch_my_moderation_state("t"))), AppealStatus::pending())
      << "the seed outlives the faults";
}

TEST_F(MyModerationState, UnknownFieldsAreSkipped) {
  // Field 9 "rejected", then an unknown field 15 (varint) and 16 (text).
  const std::string body = std::string("\x4a\x08rejected") + "\x78\x05" + "\x82\x01\x02hi";
  // The body carries no decision time, hence the nullopt; the fields the record does not know must
  // not turn the answer into MalformedResponse.
  stand_in().add_fault({{"path", kStatePath}, {"body_base64", base64_of(body)}});
  EXPECT_EQ(appeal_status_of(run(fetch_my_moderation_state("t"))), AppealStatus::rejected(std::nullopt));
}

}  // namespace
}  // namespace tavik::api
