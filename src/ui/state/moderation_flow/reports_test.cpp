#include "src/ui/state/moderation_flow/moderation_flow.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/models/proto/account_session.pb.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/local_store/store_keys.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "wire/proto/moderation_records.pb.h"

namespace tavik::moderation_flow {
namespace {

using api::GroupReportTarget;
using api::MeResp;
using api::ModerationTest;
using api::ReportTarget;
using api::testing::body_base64_of;
using api::testing::recorded_body;
using local_store::kMeCacheKey;
using nlohmann::json;
using tavik::testing::StandIn;
using ui_flags::ReportResult;

using Reports = ModerationTest;

// Results are compared whole, title and text, so a change of wording in the flow has to be made
// here as well.
const ReportResult kSubmitted{
    "Report submitted.", "Thanks for letting us know. The report has been sent to Tavik’s moderation queue."};
const ReportResult kRefused{"Couldn’t submit report", "Please try again."};
const ReportResult kUnreachable{"Couldn’t submit report", "Check your connection and try again."};

// The values stand for kind, target id, chat id, message id, message text and reason, in that
// order. Only the account varies, so two calls with the same account name the same message and the
// second one meets the cool-down.
ReportTarget message_report(std::string account) {
  return {"message", std::move(account), "app-dm:tavikaccountid7-tavikaccountid9",
          4242,      "rude words",       "spam"};
}

TEST_F(Reports, AnAcceptedReportThenTheCooldown) {
  EXPECT_TRUE(run(moderation_flow::submit_report(message_report("tavikaccountid9"))));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kSubmitted);

  const json recorded = stand_in().requests("accounts", kReportsPath);
  ASSERT_EQ(recorded.size(), 1u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(StandIn::header(recorded[0], "content-type"), "application/x-protobuf");
  // Fields are read back through the wire message, so the checks hold for what was really sent,
  // not for the target that was passed in.
  const auto sent = recorded_body<wire::ReportSubmitRequest>(recorded[0]);
  EXPECT_EQ(sent.app(), "chat");
  EXPECT_EQ(sent.reporter(), "tavikaccountid7");
  EXPECT_EQ(sent.target_kind(), "message");
  EXPECT_EQ(sent.target_id(), "tavikaccountid9");
  EXPECT_EQ(sent.chat_id(), "app-dm:tavikaccountid7-tavikaccountid9");
  EXPECT_EQ(sent.message_id(), 4242);
  EXPECT_EQ(sent.message_body(), "rude words");
  EXPECT_EQ(sent.status(), "reported");
  EXPECT_EQ(sent.reason(), "spam");
  EXPECT_FALSE(sent.has_group_json());

  // The stand-in holds the same message on a 90-second cool-down.
  EXPECT_FALSE(run(moderation_flow::submit_report(message_report("tavikaccountid9"))));
  // Whole minutes are shown and the rest is dropped: 90 seconds reads as 1m, not 2m.
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(),
            (ReportResult{"Already reported", "Someone reported this. Try again in 1m."}));
}

// The spaces around the id must be gone on the wire, and details the profile target lacks must be
// absent rather than sent empty. That is why the has_ calls are checked and not the values, which
// would read as empty or zero in both cases.
TEST_F(Reports, AProfileReportWritesOnlyWhatItHas) {
  EXPECT_TRUE(run(moderation_flow::submit_report({"profile", " tavikaccountid11 ", {}, {}, {}, {}})));
  const auto sent =
      recorded_body<wire::ReportSubmitRequest>(stand_in().requests("accounts", kReportsPath).at(0));
  EXPECT_EQ(sent.target_kind(), "profile");
  EXPECT_EQ(sent.target_id(), "tavikaccountid11");
  EXPECT_FALSE(sent.has_chat_id());
  EXPECT_FALSE(sent.has_message_id());
  EXPECT_FALSE(sent.has_message_body());
  EXPECT_FALSE(sent.has_reason());
}

TEST_F(Reports, AGroupReportDescribesTheGroup) {
  EXPECT_TRUE(run(moderation_flow::submit_group_report(
      {"g-42", "Cats \"united\"", "https://media.test/cat.png", 1767225600000, "AbCdEfGhIj", "scam"})));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kSubmitted);
  const auto sent =
      recorded_body<wire::ReportSubmitRequest>(stand_in().requests("accounts", kReportsPath).at(0));
  EXPECT_EQ(sent.target_kind(), "group");
  EXPECT_EQ(sent.target_id(), "g-42");
  EXPECT_EQ(sent.reason(), "scam");
  // The quotes in the group name show that the description is escaped as JSON. Comparing parsed
  // values keeps the test independent of key order and spacing.
  EXPECT_EQ(json::parse(sent.group_json()), (json{{"group_name", "Cats \"united\""},
                                                  {"group_photo_url", "https://media.test/cat.png"},
                                                  {"group_created_ms", 1767225600000},
                                                  {"group_url_slug", "AbCdEfGhIj"}}));
}

// Each precondition is broken alone, and both kinds of report must then return false without
// leaving a result, since a result would tell the user that something had been sent.
TEST_F(Reports, NothingIsSentWithoutReporterTargetOrSession) {
  struct Case {
    const char* what;
    // Lambdas without captures convert to this pointer, so an arrangement can reach only global
    // state such as the client store.
    void (*arrange)();
    const char* target;
  } cases[] = {
      {"no cached account record", [] { app_client_store::remove_value(local_store::kMeCacheKey); },
       "tavikaccountid9"},
      {"blank reporter", [] { app_client_store::set_value(local_store::kMeCacheKey, MeResp()); },
       "tavikaccountid9"},
      {"blank target", [] {}, "  "},
      {"signed out", [] { app_client_store::remove_value(local_store::kAccountSessionKey); },
       "tavikaccountid9"},
  };
  for (const Case& c : cases) {
    // The fixture is set up and taken down by hand for each case, so a value removed for one case
    // is back for the next.
    SetUp();
    c.arrange();
    EXPECT_FALSE(run(moderation_flow::submit_report(message_report(c.target)))) << c.what;
    EXPECT_FALSE(run(moderation_flow::submit_group_report({c.target, "g", "", 0, "", {}}))) << c.what;
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), std::nullopt) << c.what;
    // No service or path is given, so the check is not limited to the reports path.
    EXPECT_TRUE(stand_in().requests().empty()) << c.what;
    TearDown();
  }
  // GoogleTest runs TearDown once more after the body; this gives it a fixture to take down.
  SetUp();
}

// An inspection reads another account's data; the user's own reports still go.
TEST_F(Reports, AreSentDuringAnInspection) {
  inspect_another_account();
  // Targets of their own: the stand-in keeps a reported target's cooldown.
  EXPECT_TRUE(run(moderation_flow::submit_report(message_report("tavikaccountid31"))));
  EXPECT_TRUE(run(moderation_flow::submit_group_report({"g31", "g", "", 0, "", {}})));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kSubmitted);
  const json recorded = stand_in().requests("accounts", kReportsPath);
  // The message report was sent first, so it is the entry at index 0 and the group report the one
  // at index 1.
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(recorded_body<wire::ReportSubmitRequest>(recorded[0]).reporter(), "tavikaccountid7")
      << "the signed-in account reports, not the inspected one";
}

TEST_F(Reports, FailuresShowTheirPair) {
  struct Case {
    const char* what;
    json fault;
    // With no answer from the reports service (directory down, connection closed) the pair blames
    // the connection; with an answered 500 or 403 it asks only to try again.
    ReportResult result;
  } cases[] = {
      {"no directory", {{"path", "/v1/services"}, {"status", 503}}, kUnreachable},
      {"connection lost", {{"path", kReportsPath}, {"action", "close"}}, kUnreachable},
      {"refused", {{"path", kReportsPath}, {"status", 500}}, kRefused},
      {"forbidden", {{"path", kReportsPath}, {"status", 403}, {"body", {{"error", "forbidden"}}}}, kRefused},
  };
  for (const Case& c : cases) {
    // Starts the case afresh before its own fault is added, so that an earlier fault does not
    // answer for it.
    stand_in().reset();
    // Neighbouring cases expect the same pair, so a leftover result could otherwise pass for a new
    // one.
    ui_flags::REPORT_RESULT.set(std::nullopt);
    stand_in().add_fault(c.fault);
    EXPECT_FALSE(run(moderation_flow::submit_report(message_report("tavikaccountid9")))) << c.what;
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), c.result) << c.what;
    EXPECT_FALSE(run(moderation_flow::submit_group_report({"g-1", "g", "", 0, "", {}}))) << c.what;
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), c.result) << c.what;
  }
}

// Both kinds of report get the same ban answer. The group report treats it as a plain refusal,
// while the user report shows the ban notice and ends the session. The group report has to go
// first: once the session is gone, nothing would be sent.
TEST_F(Reports, OnlyUserReportsPassTheResponseGate) {
  const json banned = {{"path", kReportsPath},
                       {"status", 403},
                       {"body", {{"error", "account_banned"}, {"message", "Banned."}}}};
  stand_in().add_fault(banned);
  EXPECT_FALSE(run(moderation_flow::submit_group_report({"g-1", "g", "", 0, "", {}})));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), kRefused);
  EXPECT_FALSE(ui_flags::BANNED_ACCOUNT_NOTICE.peek()) << "the group report leaves the gate alone";

  ui_flags::REPORT_RESULT.set(std::nullopt);
  EXPECT_FALSE(run(moderation_flow::submit_report(message_report("tavikaccountid9"))));
  EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), std::nullopt) << "a ban shows its notice, not a result";
  EXPECT_EQ(ui_flags::BANNED_ACCOUNT_NOTICE.peek(), (ui_flags::BannedAccountNotice{"Banned.", std::nullopt}));
  // The stored session is gone after the ban, which is the state the signed-out case above starts
  // from.
  EXPECT_FALSE(app_client_store::get_value<models::AccountSession>());
}

// A 2xx answer counts as accepted only when it says ok: a refusal without a
// cool-down (an empty body reads as ok false) or a body that does not decode
// is not "submitted".
TEST_F(Reports, AnAnswerThatIsNotOkIsARefusal) {
  wire::ReportSubmitResponse by_other;
  // Set without a cool-down, this flag alone must not lead to the "Already reported" pair.
  by_other.set_by_other(true);
  wire::ReportSubmitResponse cooldown_short;
  cooldown_short.set_cooldown(true);
  // One millisecond short of a minute, the longest wait that holds no whole minute: 59,999 /
  // 60,000 gives 0, so the text has no number.
  cooldown_short.set_retry_after_ms(59'999);
  struct Case {
    const char* what;
    std::string body_base64;
    ReportResult result;
  } cases[] = {
      {"empty body", "", kRefused},
      {"ok false, by another", body_base64_of(by_other), kRefused},
      {"undecodable", "/////w==", kRefused},
      {"cooldown under a minute",
       body_base64_of(cooldown_short),
       {"Already reported", "Someone reported this. Try again in less than a minute."}},
  };
  for (const Case& c : cases) {
    // With a count of 1 the fault is used up by the one report that follows, so cases do not need
    // a reset between them.
    stand_in().add_fault({{"path", kReportsPath}, {"body_base64", c.body_base64}, {"count", 1}});
    EXPECT_FALSE(run(moderation_flow::submit_report(message_report("tavikaccountid9")))) << c.what;
    EXPECT_EQ(ui_flags::REPORT_RESULT.peek(), c.result) << c.what;
  }
}

}  // namespace
}  // namespace tavik::moderation_flow
