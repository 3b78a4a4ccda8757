#include "src/ui/chat_messages_api/lootbox/brainrot_activity_post.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "wire/proto/lootbox_records.pb.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;
using testing::recorded_body;

using BrainrotActivityPost = StandInTest;

constexpr const char* kPath = "/v1/brainrots/activity";

wire::BrainrotActivityRecord entry(std::optional<std::string> counterparty) {
  wire::BrainrotActivityRecord record;
  record.set_id(12);
  record.set_kind("gift_sent");
  record.set_title("You gifted Tung Tung");
  record.set_detail("to Sam");
  record.set_time("now");
  // Too large for 32 bits and not a whole second, so a narrowed or rounded timestamp would show in
  // the comparison.
  record.set_created_at_ms(1767225600123);
  if (counterparty) record.set_counterparty(*counterparty);
  return record;
}

TEST_F(BrainrotActivityPost, PostsEveryFieldButTheDisplayTime) {
  run(post_brainrot_activity(entry("tavikaccountid9")));
  run(post_brainrot_activity(entry("")));

  const json recorded = stand_in().requests("chat_api", kPath);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(StandIn::header(recorded[0], "content-type"), "application/x-protobuf");
  const auto sent = recorded_body<wire::BrainrotActivityPost>(recorded[0]);
  EXPECT_EQ(sent.id(), 12u);
  EXPECT_EQ(sent.kind(), "gift_sent");
  EXPECT_EQ(sent.title(), "You gifted Tung Tung");
  EXPECT_EQ(sent.detail(), "to Sam");
  EXPECT_EQ(sent.created_at_ms(), 1767225600123);
  EXPECT_EQ(sent.counterparty(), "tavikaccountid9");
  EXPECT_FALSE(recorded_body<wire::BrainrotActivityPost>(recorded[1]).has_counterparty())
      << "an empty counterparty is not written";
  // Protobuf stores string bytes as they are, so searching the raw message finds the display time
  // under any field number, even one the record type does not know.
  const std::string bytes = sent.SerializeAsString();
  EXPECT_EQ(bytes.find("now"), std::string::npos);
}

TEST_F(BrainrotActivityPost, FailuresAreSwallowedButObserved) {
  int recoveries = 0;
  set_send_recovery_hook([&] { ++recoveries; });
  stand_in().add_fault({{"path", kPath},
                        {"status", 403},
                        {"body", {{"error", "moderated"}, {"is_banned", false}}},
                        {"count", 1}});
  run(post_brainrot_activity(entry(std::nullopt)));
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek()) << "the 403 passed the response gate";
  run(post_brainrot_activity(entry(std::nullopt)));
  // The refused post is noted as a failure and the next one succeeds, which makes exactly one
  // change from failing to working.
  EXPECT_EQ(recoveries, 1) << "the next success after a failure runs the recovery hook";
  EXPECT_EQ(stand_in().requests("chat_api", kPath).size(), 2u) << "nothing is retried";

  sign_in("");
  run(post_brainrot_activity(entry(std::nullopt)));
  // The total still stands at the two posts made above, so this third call never reached the
  // server.
  EXPECT_EQ(stand_in().requests("chat_api", kPath).size(), 2u) << "signed out: nothing sent";
}

}  // namespace
}  // namespace tavik::api
