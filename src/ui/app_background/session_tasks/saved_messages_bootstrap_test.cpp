#include "src/ui/app_background/session_tasks/saved_messages_bootstrap.h"

#include <gtest/gtest.h>

#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"
#include "src/ui/state/user_content/saved_messages.h"

namespace tavik::session_tasks {
namespace {

using SavedBootstrap = api::StandInTest;
using groups_api::SavedMessageSummary;
using user_content::SAVED_MESSAGE_IDS;
using user_content::SAVED_MESSAGES;

TEST_F(SavedBootstrap, AnAnswerReplacesBothSetsAndAFailureKeepsThem) {
  stand_in().put_state("saved", {{"saved",
                                  {{{"message_id", 9}, {"channel_id", "g1:c1"}, {"body", "second"}},
                                   {{"message_id", 3}, {"channel_id", "app-dm:x"}, {"body", "first"}}}}});
  // Id 1 is not in the server's answer, so a result of {3, 9} proves replacement, not merging.
  SAVED_MESSAGE_IDS.set({1});
  run(saved_messages_bootstrap_task());
  EXPECT_EQ(SAVED_MESSAGE_IDS.peek(), (std::set<std::int64_t>{3, 9}));
  ASSERT_EQ(SAVED_MESSAGES.peek().size(), 2u);
  EXPECT_EQ(SAVED_MESSAGES.peek()[0].message_id, 9) << "the server's order";

  // Fails one request. The values from the first run are still in place, so the checks below would
  // notice if a failure cleared them.
  stand_in().add_fault({{"path", "/v1/me/saved"}, {"status", 503}, {"count", 1}});
  run(saved_messages_bootstrap_task());
  EXPECT_EQ(SAVED_MESSAGE_IDS.peek(), (std::set<std::int64_t>{3, 9}));
  EXPECT_EQ(SAVED_MESSAGES.peek().size(), 2u);
}

}  // namespace
}  // namespace tavik::session_tasks
