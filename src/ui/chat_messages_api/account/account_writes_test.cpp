#include "src/ui/chat_messages_api/account/account_writes.h"

#include <gtest/gtest.h>

#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/chat_messages_api/auth_token.h"
#include "src/ui/state/le_mode/le_mode.h"

namespace tavik::api {
namespace {

using nlohmann::json;

AccountFields display_name_only(std::string text) {
  AccountFields fields;
  fields.display_name = std::move(text);
  return fields;
}

AccountFields bio_only(std::string text) {
  AccountFields fields;
  fields.bio = std::move(text);
  return fields;
}

class AccountWrites : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  }
};

TEST_F(AccountWrites, AccountUpdateSendsExactlyTheGivenFields) {
  auto profile = run(update_account_fields(display_name_only("Sev")));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->display_name(), "Sev");
  ASSERT_TRUE(run(update_account_fields(bio_only(""))));

  const json posts = recorded("/v1/me/account");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].at("body_base64"), "CgNTZXY=") << "tag 1 alone";
  EXPECT_EQ(posts[1].at("body_base64"), "IgA=") << "tag 4 with an empty text";
  veltra::testing::run_until_idle();
  EXPECT_TRUE(recorded("/v1/me").empty()) << "the request applies nothing";
}

TEST_F(AccountWrites, PhoneChangeRefusalsSayWhyWithoutTheGate) {
  struct Case {
    int status;
    json body;
    ApiError error;
  } cases[] = {
      {400, "the number is taken", ApiError::bad_request("the number is taken")},
      {403, {{"error", "account_banned"}, {"message", "Banned."}}, ApiError::of(ApiError::Kind::Forbidden)},
      {500, {{"error", "boom"}}, ApiError::other(500)},
  };
  for (const Case& c : cases) {
    stand_in().add_fault(
        {{"path", "/v1/account/phone"}, {"status", c.status}, {"body", c.body}, {"count", 1}});
    auto changed = run(change_phone("+6512345678"));
    ASSERT_FALSE(changed) << c.status;
    EXPECT_EQ(changed.error(), c.error) << c.status;
  }
  EXPECT_TRUE(auth_token()) << "a 403 here does not pass the response gate";
  EXPECT_TRUE(run(change_phone("+6512345678")));
}

TEST_F(AccountWrites, TimezoneUsernameAndSwitches) {
  EXPECT_TRUE(run(set_timezone(0)));
  EXPECT_EQ(recorded("/v1/me/timezone").at(0).at("body_base64"), "") << "offset 0 sends an empty body";
  EXPECT_TRUE(run(set_username("newseven")));
  EXPECT_EQ(recorded("/v1/me/username").size(), 1u);
  EXPECT_TRUE(run(set_allow_email_search(true)));
  EXPECT_EQ(run(set_login_pin(std::string("hash"), true)), true);
  EXPECT_EQ(recorded("/v1/ocd/login-pin/set").at(0).at("body_base64"), "CgRoYXNoEAE=");

  le_mode::LeInspectionState target;
  le_mode::LE_INSPECTING.set(target);
  stand_in().reset();
  const ApiError refused = ApiError::of(ApiError::Kind::Forbidden);
  EXPECT_EQ(run(set_timezone(60)).error(), refused);
  EXPECT_EQ(run(set_username("x")).error(), refused);
  EXPECT_EQ(run(change_phone("+1")).error(), refused);
  EXPECT_EQ(run(update_account_fields(bio_only("b"))).error(), refused);
  EXPECT_EQ(run(set_allow_username_search(true)).error(), refused);
  EXPECT_EQ(run(set_dob("2000-01-05")).error(), refused);
  EXPECT_TRUE(stand_in().requests().empty()) << "changes are refused while inspecting";
}

TEST_F(AccountWrites, BirthdayGoesAsFieldOneAndComesBackWithTheAdultFlag) {
  auto adult = run(set_dob("2000-01-05"));
  ASSERT_TRUE(adult);
  EXPECT_EQ(adult->dob(), "2000-01-05");
  EXPECT_TRUE(adult->is_18_plus());
  EXPECT_EQ(recorded("/v1/me/dob").at(0).at("body_base64"), "CgoyMDAwLTAxLTA1") << "field 1";
  auto child = run(set_dob("2999-01-05"));
  ASSERT_TRUE(child);
  EXPECT_FALSE(child->is_18_plus());
  EXPECT_EQ(run(set_dob("2000-02-30")).error().kind, ApiError::Kind::BadRequest);
}

TEST_F(AccountWrites, LoginPinResetReportsTheWait) {
  // {sent: false, retry_after_secs: 61}
  stand_in().add_fault({{"path", "/v1/ocd/login-pin/reset-request"}, {"body_base64", "ED0="}, {"count", 1}});
  auto reset = run(request_login_pin_reset(true));
  EXPECT_EQ(reset, (LoginPinReset{LoginPinReset::Outcome::NotSent, 61}));
  EXPECT_EQ(login_pin_reset_wait_minutes(61), 2);
  EXPECT_EQ(login_pin_reset_wait_minutes(0), 1);
  EXPECT_EQ(login_pin_reset_wait_minutes(120), 2);
  EXPECT_EQ(run(request_login_pin_reset(false)).outcome, LoginPinReset::Outcome::Sent);
  stand_in().add_fault({{"path", "/v1/ocd/login-pin/reset-request"}, {"status", 503}, {"count", 1}});
  EXPECT_EQ(run(request_login_pin_reset(false)).outcome, LoginPinReset::Outcome::Failed);
}

}  // namespace
}  // namespace tavik::api
