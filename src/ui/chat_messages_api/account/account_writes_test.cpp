#include "src/ui/chat_messages_api/account/account_writes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/ui/app/le_mode/le_mode.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/testing/account_test_support.h"
#include "src/ui/local_store/me_cache.h"

namespace tavik::api {
namespace {

using nlohmann::json;
using ::testing::HasSubstr;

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

TEST_F(AccountWrites, AccountUpdateSendsExactlyTheGivenFieldsThenRefreshes) {
  auto profile = run(update_account_fields(display_name_only("Sev")));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->display_name(), "Sev");
  ASSERT_TRUE(run(update_account_fields(bio_only(""))));

  const json posts = recorded("/v1/me/account");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[0].at("body_base64"), "CgNTZXY=") << "tag 1 alone";
  EXPECT_EQ(posts[1].at("body_base64"), "IgA=") << "tag 4 with an empty text";
  // Each update refreshes the record, and so does dropping the own profiles.
  EXPECT_TRUE(veltra::testing::run_until([] { return recorded("/v1/me").size() == 4; }));
  EXPECT_EQ(local_store::load_cached_me()->display_name(), "Sev");
  EXPECT_GE(PROFILE_CACHE_VERSION.peek(), 2u);
}

TEST_F(AccountWrites, PhoneChangeShowsTheServicesReasonOrAFixedText) {
  struct Case {
    int status;
    json body;
    const char* toast;  // nullptr: none
  } cases[] = {
      {400, {{"error", "bad request: bad request: the number is taken"}}, "the number is taken"},
      {400, "", "Couldn't change your number right now."},
      {400, {{"error", "bad request: "}}, "Couldn't change your number right now."},
      {400, {{"message", "x"}}, "Couldn't change your number right now."},
      {500, {{"error", "boom"}}, nullptr},
  };
  for (const Case& c : cases) {
    const std::size_t scripts_before = page_.scripts().size();
    stand_in().add_fault(
        {{"path", "/v1/account/phone"}, {"status", c.status}, {"body", c.body}, {"count", 1}});
    EXPECT_FALSE(run(change_phone("+6512345678"))) << c.status;
    if (c.toast) {
      ASSERT_EQ(page_.scripts().size(), scripts_before + 1) << c.toast;
      EXPECT_THAT(page_.last()->source(), HasSubstr("t.textContent=" + json(c.toast).dump() + ";"));
    } else {
      EXPECT_EQ(page_.scripts().size(), scripts_before);
    }
  }
  EXPECT_TRUE(recorded("/v1/me").empty()) << "a refused change does not refresh";

  EXPECT_TRUE(run(change_phone("+6512345678")));
  EXPECT_EQ(local_store::load_cached_me()->phone(), "+6512345678");
}

TEST_F(AccountWrites, ToastTextIsQuotedNotMarkup) {
  stand_in().add_fault({{"path", "/v1/account/phone"},
                        {"status", 400},
                        {"body", {{"error", "\"</script><b>x</b>"}}},
                        {"count", 1}});
  EXPECT_FALSE(run(change_phone("+1")));
  ASSERT_TRUE(page_.last());
  EXPECT_THAT(page_.last()->source(), HasSubstr(R"(t.textContent="\"</script><b>x</b>";)"));
}

TEST_F(AccountWrites, TimezoneUsernameAndSwitches) {
  EXPECT_TRUE(run(set_timezone(0)));
  EXPECT_EQ(recorded("/v1/me/timezone").at(0).at("body_base64"), "") << "offset 0 sends an empty body";
  EXPECT_TRUE(run(set_username("newseven")));
  EXPECT_EQ(local_store::load_cached_me()->username(), "newseven");
  EXPECT_TRUE(run(set_allow_email_search(true)));
  EXPECT_TRUE(run(set_login_pin(std::string("hash"), true)));
  EXPECT_EQ(recorded("/v1/ocd/login-pin/set").at(0).at("body_base64"), "CgRoYXNoEAE=");

  le_mode::LeInspectionState target;
  le_mode::LE_INSPECTING.set(target);
  stand_in().reset();
  EXPECT_FALSE(run(set_timezone(60)));
  EXPECT_FALSE(run(set_username("x")));
  EXPECT_FALSE(run(change_phone("+1")));
  EXPECT_FALSE(run(update_account_fields(bio_only("b"))));
  EXPECT_FALSE(run(set_allow_username_search(true)));
  EXPECT_TRUE(stand_in().requests().empty()) << "changes are refused while inspecting";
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
