#include "src/ui/state/me_sync/account_changes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "src/models/script_literal.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/local_store/me_cache.h"
#include "src/ui/state/group_members/group_members.h"
#include "src/ui/state/me_sync/testing/me_sync_fixture.h"

namespace tavik::me_sync {
namespace {

using local_store::load_cached_me;
using nlohmann::json;
using ::testing::HasSubstr;

class AccountChanges : public MeSyncTest {
 protected:
  void SetUp() override {
    MeSyncTest::SetUp();
    // With timezone_set_at present, apply_time_zone takes the service's offset instead of starting
    // the automatic set-up. That background work would evaluate a page script and could fetch the
    // record again, which would upset the script and fetch counts below.
    stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  }
};

TEST_F(AccountChanges, AnAccountUpdateRefreshesTheRecordAndTheOwnProfiles) {
  using group_members::GroupMember;
  // Sits in both groups, so the checks cover a neighbour of the renamed row as well as a group
  // without the user.
  const GroupMember other{
      .tavikaccountid = "tavikaccountid9", .username = "nine", .display_name = "Nine", .nickname = {}};
  group_members::GROUP_MEMBERS.set(
      {{"g1",
        {{.tavikaccountid = "tavikaccountid7", .username = "seven", .display_name = "Seven", .nickname = {}},
         other}},
       {"g2", {other}}});
  api::AccountFields name;
  name.display_name = "Sev";
  auto profile = run(me_sync::update_account_fields(name));
  ASSERT_TRUE(profile);
  EXPECT_EQ(profile->display_name(), "Sev");
  // The user's row in each group takes the new name; nobody else's changes.
  EXPECT_EQ(group_members::GROUP_MEMBERS.peek().at("g1").at(0).display_name, "Sev");
  EXPECT_EQ(group_members::GROUP_MEMBERS.peek().at("g1").at(1), other);
  EXPECT_EQ(group_members::GROUP_MEMBERS.peek().at("g2"), std::vector<GroupMember>{other});
  // Only bio is given, so there is no new display name to carry into the member lists. This second
  // update also brings the fetches to four: two updates, each with its own refresh and one more
  // from dropping the own profiles.
  api::AccountFields bio;
  bio.bio = "";
  ASSERT_TRUE(run(me_sync::update_account_fields(bio)));
  EXPECT_EQ(group_members::GROUP_MEMBERS.peek().at("g1").at(0).display_name, "Sev") << "no rename, no change";

  // Each update refreshes the record, and so does dropping the own profiles.
  EXPECT_TRUE(veltra::testing::run_until([] { return recorded("/v1/me").size() == 4; }));
  EXPECT_EQ(load_cached_me()->display_name(), "Sev");
  EXPECT_GE(api::PROFILE_CACHE_VERSION.peek(), 2u);
}

// Repeated "bad request: " prefixes are stripped, so the first case shows just "the number is
// taken". When nothing is left after the prefix, or the body has no error text, the fixed text
// appears. A 500 shows no toast at all, even though it carries an error.
TEST_F(AccountChanges, PhoneChangeShowsTheServicesReasonOrAFixedText) {
  struct Case {
    int status;
    json body;
    const char* toast;  // nullptr: none
  } cases[] = {
      {400, {{"error", "bad request: bad request: the number is taken"}}, "the number is taken"},
      {400, "", "Couldn't change your number right now."},
      {400, {{"error", "bad request: "}}, "Couldn't change your number right now."},
      {400, {{"message", "x"}}, "Couldn't change your number right now."},
      {400, {{"error", "\"</script><b>x</b>"}}, "\"</script><b>x</b>"},
      {500, {{"error", "boom"}}, nullptr},
  };
  for (const Case& c : cases) {
    const std::size_t scripts_before = page_.scripts().size();
    // A count of 1 spends the fault on a single request, so each case meets its own answer and the
    // change after the loop gets through.
    stand_in().add_fault(
        {{"path", "/v1/account/phone"}, {"status", c.status}, {"body", c.body}, {"count", 1}});
    EXPECT_FALSE(run(change_phone("+6512345678"))) << c.status;
    if (c.toast) {
      ASSERT_EQ(page_.scripts().size(), scripts_before + 1) << c.toast;
      // Quoted as JSON, never put in as markup.
      EXPECT_THAT(page_.last()->source(), HasSubstr("t.textContent=" + models::script_string(c.toast) + ";"));
    } else {
      EXPECT_EQ(page_.scripts().size(), scripts_before);
    }
  }
  EXPECT_TRUE(recorded("/v1/me").empty()) << "a refused change does not refresh";

  EXPECT_TRUE(run(change_phone("+6512345678")));
  EXPECT_EQ(load_cached_me()->phone(), "+6512345678");
}

TEST_F(AccountChanges, UsernameAndTimeZoneRefreshTheRecord) {
  EXPECT_TRUE(run(set_username("newseven")));
  EXPECT_EQ(load_cached_me()->username(), "newseven");
  EXPECT_TRUE(run(set_timezone(120)));
  EXPECT_EQ(load_cached_me()->timezone_offset_minutes(), 120);

  stand_in().add_fault({{"path", "/v1/me/username"}, {"status", 409}, {"count", 1}});
  const std::size_t fetches = recorded("/v1/me").size();
  EXPECT_EQ(run(set_username("taken")).error(), api::ApiError::other(409));
  // Lets background work finish first, so a refresh started late would still be counted.
  veltra::testing::run_until_idle();
  EXPECT_EQ(recorded("/v1/me").size(), fetches) << "a refused change does not refresh";
}

}  // namespace
}  // namespace tavik::me_sync
