#include "src/ui/contact_card/friend_state/report_profile.h"

#include <gtest/gtest.h>

#include "src/ui/chat_messages_api/account/profile_lookups.h"
#include "src/ui/chat_messages_api/friendship/friendship_services.h"
#include "src/ui/chat_messages_api/moderation/testing/moderation_fixture.h"
#include "src/ui/contact_card/friend_state/reported_users.h"
#include "src/ui/local_store/proto/value_records.pb.h"
#include "src/ui/state/ui_flags/ui_flags.h"

namespace tavik::friend_state {
namespace {

class ReportProfile : public api::ModerationTest {
 protected:
  void SetUp() override {
    ModerationTest::SetUp();
    api::FriendshipServices services;
    // The callback holds this fixture, so TearDown has to reset the services before the fixture is
    // destroyed.
    services.schedule_user_state_push = [this] { ++pushes_; };
    api::install_friendship_services(std::move(services));
  }
  void TearDown() override {
    api::testing::reset_friendship_services();
    ModerationTest::TearDown();
  }
  static std::size_t reports() { return stand_in().requests("accounts", kReportsPath).size(); }
  // Reads the store directly instead of the signal, so it proves that the insert was saved.
  static std::vector<std::string> stored() {
    auto value = app_client_store::get_value<store::StringSetValue>(kReportedUsersKey);
    if (!value) return {};
    return {value->values().begin(), value->values().end()};
  }
  int pushes_ = 0;
};

TEST_F(ReportProfile, AnAcceptedReportMarksTheAccount) {
  run(report_profile_task(" tavikaccountid9 ", "nine"));
  EXPECT_EQ(REPORTED_USERS.peek(), (std::set<std::string>{"tavikaccountid9"}));
  EXPECT_EQ(stored(), (std::vector<std::string>{"tavikaccountid9"}));
  EXPECT_EQ(pushes_, 1);

  // A missing id is found from the handle.
  stand_in().put_state("me/tavikaccountid11", {{"username", "eleven"}});
  run(report_profile_task(std::nullopt, "@Eleven"));
  // The values come back in byte order, not in order of reporting: "1" sorts before "9", so the id
  // ending in 11 is first.
  EXPECT_EQ(stored(), (std::vector<std::string>{"tavikaccountid11", "tavikaccountid9"}));
  EXPECT_EQ(pushes_, 2);
}

TEST_F(ReportProfile, AReportNotAcceptedLeavesTheSetAlone) {
  stand_in().add_fault({{"path", kReportsPath}, {"status", 500}, {"count", 1}});
  run(report_profile_task("tavikaccountid9", "nine"));
  // One request shows that the report was sent and refused, and that the task did not send it
  // again.
  EXPECT_EQ(reports(), 1u);
  EXPECT_TRUE(REPORTED_USERS.peek().empty());
  EXPECT_TRUE(stored().empty());
  EXPECT_EQ(pushes_, 0);
}

TEST_F(ReportProfile, AnUnknownAccountIsNotReported) {
  run(report_profile_task(std::nullopt, "nobody"));
  EXPECT_EQ(reports(), 0u);
  EXPECT_EQ(
      ui_flags::REPORT_RESULT.peek(),
      (ui_flags::ReportResult{"Couldn’t submit report",
                              "We couldn’t identify this account yet. Reopen the chat and try again."}));
  EXPECT_TRUE(REPORTED_USERS.peek().empty());
}

}  // namespace
}  // namespace tavik::friend_state
