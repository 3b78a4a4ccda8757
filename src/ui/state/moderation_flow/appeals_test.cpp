#include "src/ui/state/moderation_flow/moderation_flow.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/response_gate.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::moderation_flow {
namespace {

using api::AppealTarget;
using api::ModerationTest;
using api::testing::body_base64_of;
using api::testing::recorded_body;
using nlohmann::json;
using tavik::testing::StandIn;
using ui_flags::ReportResult;

using Appeals = ModerationTest;

const ReportResult kSubmitted{"Appeal submitted.",
                              "Thanks. Your appeal has been sent to Tavik’s moderation queue."};
const ReportResult kDuplicate{"Appeal already submitted", "This appeal is already under review."};
const ReportResult kRefused{"Couldn’t submit appeal", "Please try again."};
const ReportResult kUnreachable{"Couldn’t submit appeal", "Check your connection and try again."};

// Builds the same censor appeal each time, so that a second submission counts as a duplicate.
// Without a token of its own, the appeal is sent with the session's.
AppealTarget censor_appeal(std::optional<std::string> token = std::nullopt) {
  return {"censor", "app-dm:tavikaccountid7-tavikaccountid9", 4242, "tavikaccountid7", std::move(token)};
}

// Checks the request field by field on the first submission, then sends the same appeal again for
// the duplicate answer.
TEST_F(Appeals, AnAcceptedAppealThenTheDuplicate) {
  EXPECT_TRUE(run(moderation_flow::submit_appeal(censor_appeal())));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kSubmitted);
  const json recorded = stand_in().requests("accounts", kAppealsPath);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  const auto sent = recorded_body<wire::AppealSubmitRequest>(recorded[0]);
  EXPECT_EQ(sent.app(), "chat");
  EXPECT_EQ(sent.kind(), "censor");
  EXPECT_EQ(sent.note(), "");
  EXPECT_EQ(sent.message_id(), 4242);
  EXPECT_EQ(sent.chat_id(), "app-dm:tavikaccountid7-tavikaccountid9");
  EXPECT_EQ(sent.target_id(), "tavikaccountid7");

  // Depends on the submission above: the same appeal from the same account is what makes this a
  // duplicate.
  EXPECT_FALSE(run(moderation_flow::submit_appeal(censor_appeal())));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kDuplicate);
}

// Once the ban has ended the session, only an appeal token can authorise the request.
TEST_F(Appeals, TheAppealTokenWorksAfterTheBanEndedTheSession) {
  api::end_session_on_ban();
  EXPECT_FALSE(run(moderation_flow::submit_appeal({"ban", "", 0, "", std::nullopt}))) << "no token at all";
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), std::nullopt);
  // Without any token the appeal stops before the network, and the missing result above shows that
  // the user is told nothing.
  EXPECT_TRUE(stand_in().requests().empty());

  EXPECT_TRUE(run(moderation_flow::submit_appeal({"ban", "", 0, "", "appeal-token-1"})));
  const json recorded = stand_in().requests("accounts", kAppealsPath);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), "Bearer appeal-token-1");
  // Comparing the encoded bodies, not the decoded fields, proves that the unset fields were left
  // out: a decoded message would read the same either way.
  EXPECT_EQ(recorded[0].at("body_base64"), body_base64_of([] {
              wire::AppealSubmitRequest only;
              only.set_app("chat");
              only.set_kind("ban");
              return only;
            }()))
      << "empty texts and a zero id are not written";
}

// Each case installs one fault and expects one title and body, all with a false result.
TEST_F(Appeals, AnswersAndFailuresShowTheirPair) {
  // Both flags are set, so this answer shows which is tested first. The wait of 5,460,000 ms is 91
  // minutes, shown as "1h 31m".
  wire::AppealSubmitResponse cooldown;
  cooldown.set_cooldown(true);
  cooldown.set_duplicate(true);
  cooldown.set_retry_after_ms(5'460'000);
  wire::AppealSubmitResponse duplicate;
  duplicate.set_duplicate(true);
  struct Case {
    const char* what;
    json fault;
    ReportResult result;
  } cases[] = {
      {"cooldown before duplicate",
       {{"path", kAppealsPath}, {"body_base64", body_base64_of(cooldown)}},
       {"Appeal already submitted", "This appeal has already been submitted. Try again in 1h 31m."}},
      {"duplicate", {{"path", kAppealsPath}, {"body_base64", body_base64_of(duplicate)}}, kDuplicate},
      {"ok false", {{"path", kAppealsPath}, {"body_base64", ""}}, kRefused},
      {"undecodable", {{"path", kAppealsPath}, {"body_base64", "/////w=="}}, kRefused},
      {"refused", {{"path", kAppealsPath}, {"status", 500}}, kRefused},
      {"moderated", {{"path", kAppealsPath}, {"status", 403}, {"body", {{"error", "moderated"}}}}, kRefused},
      {"connection lost", {{"path", kAppealsPath}, {"action", "close"}}, kUnreachable},
      {"no directory", {{"path", "/v1/services"}, {"action", "close"}}, kUnreachable},
  };
  for (const Case& c : cases) {
    stand_in().reset();
    ui_flags::REPORT_RESULT.set(std::nullopt);
    stand_in().add_fault(c.fault);
    EXPECT_FALSE(run(moderation_flow::submit_appeal(censor_appeal()))) << c.what;
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), c.result) << c.what;
  }
  // Set by the "moderated" case and still there after the later ones, since the loop clears only
  // REPORT_RESULT.
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek()) << "the 403 passed the response gate";
}

// A ban ends the session and has its own notice, so no failure message is shown beside it.
TEST_F(Appeals, ABannedAnswerShowsNoPair) {
  stand_in().add_fault({{"path", kAppealsPath},
                        {"status", 403},
                        {"body", {{"error", "account_banned"}, {"appeal_token", "t2"}}}});
  EXPECT_FALSE(run(moderation_flow::submit_appeal(censor_appeal("t1"))));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), std::nullopt);
  ASSERT_TRUE(ui_flags::BANNED_ACCOUNT_NOTICE.peek());
  // The token from the answer, "t2", is the one kept for the notice, not the "t1" that was sent.
  EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek()->appeal_token, "t2");
}

// Inspecting another account does not hold back an appeal, which goes out with the token it
// carries.
TEST_F(Appeals, AreSentDuringAnInspection) {
  inspect_another_account();
  // A token of its own: the stand-in remembers each account's appeals.
  EXPECT_TRUE(run(moderation_flow::submit_appeal(censor_appeal("t31"))));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kSubmitted);
  const json recorded = stand_in().requests("accounts", kAppealsPath);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), "Bearer t31");
}

}  // namespace
}  // namespace tavik::moderation_flow
