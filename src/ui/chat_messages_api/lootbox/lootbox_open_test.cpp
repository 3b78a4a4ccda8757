#include "src/ui/chat_messages_api/lootbox/lootbox_open.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/send_result.h"
#include "src/ui/chat_messages_api/testing/recorded_body.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using tavik::testing::StandIn;
using testing::body_base64_of;

using LootboxOpen = StandInTest;

constexpr const char* kPath = "/v1/brainrots/lootbox-open";

TEST_F(LootboxOpen, DrawsCardsAndCountsTheBoxesLeft) {
  stand_in().put_state("lootboxes/" + std::string(kToken), {{"boxes", 3}});
  auto draw = run(open_lootbox(2));
  ASSERT_TRUE(draw);
  EXPECT_EQ(draw->drawn.size(), 2u);
  EXPECT_EQ(draw->remaining_boxes, 1);

  // None asked: an empty body, and a success with no cards.
  auto none = run(open_lootbox(0));
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->drawn.empty());
  EXPECT_EQ(none->remaining_boxes, 1);

  const json recorded = stand_in().requests("chat_api", kPath);
  ASSERT_EQ(recorded.size(), 2u);
  EXPECT_EQ(StandIn::header(recorded[0], "authorization"), std::string("Bearer ") + kToken);
  EXPECT_EQ(StandIn::header(recorded[0], "content-type"), "application/x-protobuf");
  EXPECT_EQ(recorded[0].at("body_base64"), "CAI=");  // field 1 = 2
  EXPECT_EQ(recorded[1].at("body_base64"), "");
}

TEST_F(LootboxOpen, KeepsTheAnswersOrderOfCards) {
  wire::LootboxOpenResponse answer;
  // Card 17 comes twice around card 3, so sorting would put 3 first and merging equal ids would
  // leave only two cards.
  for (auto [card, golden] : {std::pair{17, false}, {3, true}, {17, true}}) {
    auto* drawn = answer.add_drawn();
    drawn->set_brainrot_id(card);
    drawn->set_golden(golden);
  }
  stand_in().add_fault({{"path", kPath}, {"body_base64", body_base64_of(answer)}});
  auto draw = run(open_lootbox(3));
  ASSERT_TRUE(draw);
  ASSERT_EQ(draw->drawn.size(), 3u);
  EXPECT_EQ(draw->drawn[0].brainrot_id(), 17);
  EXPECT_EQ(draw->drawn[1].brainrot_id(), 3);
  EXPECT_TRUE(draw->drawn[1].golden());
  // The prepared answer never sets remaining_boxes, so the field reads as its default of 0.
  EXPECT_EQ(draw->remaining_boxes, 0);
}

TEST_F(LootboxOpen, AConflictIsNotAFailure) {
  int recoveries = 0;
  set_send_recovery_hook([&] { ++recoveries; });
  stand_in().put_state("lootboxes/" + std::string(kToken), {{"boxes", 1}});
  auto conflict = run(open_lootbox(5));
  ASSERT_FALSE(conflict);
  EXPECT_EQ(conflict.error(), LootboxOpenError::Conflict);

  // Even a 409 whose body reads like a moderation verdict leaves that state alone.
  stand_in().add_fault({{"path", kPath}, {"status", 409}, {"body", {{"error", "moderated"}}}, {"count", 1}});
  EXPECT_EQ(run(open_lootbox(1)).error(), LootboxOpenError::Conflict);
  EXPECT_FALSE(ui_flags::MODERATION_STATE.peek());
  EXPECT_FALSE(ui_flags::MODERATION_NOTICE_OPEN.peek());

  // The fault was good for one answer and the conflicts took no box, so the one box left can still
  // be opened.
  ASSERT_TRUE(run(open_lootbox(1)));
  // Had the opening been observed, a success right after two refusals could have run the hook.
  EXPECT_EQ(recoveries, 0) << "the opening does not report to the send-result observer";
}

TEST_F(LootboxOpen, EverythingElseFails) {
  // The rows stop open_lootbox at three points: the two status rows at accept_answer, the
  // undecodable body at decode_record and the closed connection at the send itself.
  struct Case {
    const char* what;
    json fault;
  } cases[] = {
      {"moderated", {{"status", 403}, {"body", {{"error", "moderated"}, {"is_banned", false}}}}},
      {"server error", {{"status", 500}}},
      {"undecodable", {{"body_base64", "/////w=="}}},
      {"connection lost", {{"action", "close"}}},
  };
  for (Case& c : cases) {
    stand_in().reset();
    c.fault["path"] = kPath;
    stand_in().add_fault(c.fault);
    auto result = run(open_lootbox(1));
    ASSERT_FALSE(result) << c.what;
    EXPECT_EQ(result.error(), LootboxOpenError::Failed) << c.what;
  }
  EXPECT_TRUE(ui_flags::MODERATION_STATE.peek()) << "the 403 passed the response gate";

  stand_in().reset();
  sign_in("");
  EXPECT_EQ(run(open_lootbox(1)).error(), LootboxOpenError::Failed);
  // The reset also emptied the request log, so a single request to any path would fail this check.
  EXPECT_TRUE(stand_in().requests().empty());
}

}  // namespace
}  // namespace tavik::api
