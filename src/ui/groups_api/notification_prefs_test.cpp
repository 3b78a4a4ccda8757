#include "src/ui/groups_api/notification_prefs.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "src/models/base64.h"
#include "src/ui/chat_messages_api/testing/stand_in_fixture.h"

namespace tavik::groups_api {
namespace {

using nlohmann::json;

class NotificationPrefsPush : public api::StandInTest {
 protected:
  static json requests() { return stand_in().requests("chat_api", "/v1/me/notification-prefs"); }
  // The flags the stand-in keeps for the signed-in account, by group key.
  static json stored() {
    // Takes the first account's entry. With no accounts yet there is nothing to dereference, so an
    // empty object is returned and contains() still works.
    const json prefs = stand_in().get_state("notification-prefs").at("prefs");
    return prefs.empty() ? json::object() : prefs.begin().value();
  }
};

TEST_F(NotificationPrefsPush, SendsTheTrimmedKeyAndOnlyTheTrueFlags) {
  run(push_notification_prefs("  g1 ", NotificationPrefs{false, true, false, true}));

  const json sent = requests();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].at("method"), "POST");
  EXPECT_EQ(tavik::testing::StandIn::header(sent[0], "authorization"), std::string("Bearer ") + kToken);
  // Field 1 is the key with length 2, then 18 01 is field 3 (everyone) and 28 01 field 5 (role).
  // Fields 2 and 4 are false and absent.
  EXPECT_EQ(models::decode_base64_standard(sent[0].at("body_base64").get<std::string>()),
            std::string("\x0a\x02g1\x18\x01\x28\x01", 8));
  EXPECT_EQ(stored().at("g1"), (json{{"all", false}, {"everyone", true}, {"you", false}, {"role", true}}));
}

TEST_F(NotificationPrefsPush, ABlankGroupOrNoSessionSendsNothing) {
  // A flag is set in both calls, so it can't be an empty choice that holds the request back.
  run(push_notification_prefs(" \t ", NotificationPrefs{true, false, false, false}));
  app_client_store::testing::start_fresh_account();  // signed out
  run(push_notification_prefs("g1", NotificationPrefs{true, false, false, false}));
  EXPECT_TRUE(requests().empty());
}

TEST_F(NotificationPrefsPush, ARefusalIsDroppedQuietly) {
  stand_in().add_fault({{"path", "/v1/me/notification-prefs"}, {"method", "POST"}, {"status", 500}});
  run(push_notification_prefs("g9", NotificationPrefs{false, false, true, false}));
  // Exactly one request shows that the 500 was not retried.
  EXPECT_EQ(requests().size(), 1u);
  EXPECT_FALSE(stored().contains("g9"));  // the stand-in keeps other tests' groups
}

}  // namespace
}  // namespace tavik::groups_api
