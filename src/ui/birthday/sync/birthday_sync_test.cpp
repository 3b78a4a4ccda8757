#include "src/ui/birthday/sync/birthday_sync.h"

#include <gtest/gtest.h>

#include "client_store/store_map.h"
#include "src/ui/birthday/birthday.h"
#include "src/ui/local_store/testing/sign_in.h"
#include "src/ui/state/le_mode/le_mode.h"
#include "src/ui/state/me_sync/testing/me_sync_fixture.h"
#include "src/ui/state/toast/le_refusal.h"

namespace tavik::birthday {
namespace {

class SetBirthday : public me_sync::MeSyncTest {
 protected:
  void SetUp() override {
    me_sync::MeSyncTest::SetUp();
    stand_in().put_state("me/tavikaccountid7", {{"username", "seven"}, {"timezone_set_at", 1}});
  }

  // Waits until `count` posts were answered and their callbacks ran.
  void wait_for_posts(int count) {
    // The count must match exactly: if more callbacks than expected have already run, the
    // condition can't come true and the wait fails after ten seconds.
    ASSERT_TRUE(veltra::testing::run_until([&] { return posted_ == count; }, std::chrono::seconds(10)))
        << posted_ << " of " << count;
  }

  // The callback holds `this`, so a post must not outlive the fixture; a test that starts posts
  // through set_birthday has to wait for the last one.
  std::function<void()> count_posted() {
    return [this] { ++posted_; };
  }

  int posted_ = 0;
};

TEST_F(SetBirthday, RefusalsChangeNothing) {
  struct Case {
    std::uint32_t day, month;
    std::int32_t year;
    const char* error;
  } cases[] = {
      {31, 4, 2000, "Day must be between 1 and 30 for month 4."},
      {29, 2, 1900, "Day must be between 1 and 28 for month 2."},
      {0, 1, 2000, "Day must be between 1 and 31 for month 1."},
      {1, 13, 2000, "Month must be between 1 and 12."},
      {40, 0, 2000, "Month must be between 1 and 12."},  // the month is checked first
      {1, 1, 10000, "Year must be between 0 and 9999."},
      {1, 1, -1, "Year must be between 0 and 9999."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(set_birthday(c.day, c.month, c.year, count_posted()), c.error)
        << c.day << "/" << c.month << "/" << c.year;
  }
  // The date used here is valid, so only the mode can cause the refusal.
  le_mode::LE_SESSION_ACTIVE.set(true);
  EXPECT_EQ(set_birthday(1, 1, 2000, count_posted()), std::string(toast::kLeModeRefusal));
  le_mode::LE_SESSION_ACTIVE.set(false);

  // Gives a post started by mistake time to run, so the empty record below means that none was
  // started, not that none has arrived yet.
  veltra::testing::run_until_idle();
  EXPECT_EQ(PROFILE_BIRTHDAY.peek(), "");
  EXPECT_FALSE(birthday_confirmed());
  EXPECT_EQ(load_birthday_set_at_ms(), 0);
  EXPECT_TRUE(recorded("/v1/me/dob").empty());
  EXPECT_EQ(posted_, 0);
}

TEST_F(SetBirthday, TheSameBirthdayTwiceIsConfirmedAndPostedTwiceButStoredOnce) {
  EXPECT_EQ(set_birthday(5, 1, 2000, count_posted()), std::nullopt);
  EXPECT_EQ(PROFILE_BIRTHDAY.peek(), "2000-01-05");
  EXPECT_EQ(load_birthday(), "2000-01-05");
  EXPECT_TRUE(birthday_confirmed());
  EXPECT_GT(load_birthday_set_at_ms(), 0);
  wait_for_posts(1);

  store_birthday_set_at_ms(1);  // a mark the unchanged second set must leave alone
  // Cleared so that the check after the second call shows the flag being set again, even though
  // the birthday is unchanged.
  clear_birthday_flag();
  EXPECT_EQ(set_birthday(5, 1, 2000, count_posted()), std::nullopt);
  EXPECT_TRUE(birthday_confirmed());
  EXPECT_EQ(load_birthday_set_at_ms(), 1);
  wait_for_posts(2);

  const auto posts = recorded("/v1/me/dob");
  ASSERT_EQ(posts.size(), 2u);
  EXPECT_EQ(posts[1].at("body_base64"), "CgoyMDAwLTAxLTA1");
  EXPECT_EQ(recorded("/v1/me").size(), 2u) << "each answer refreshes the own record";

  // Year 12 is padded to four digits, giving "0012-03-07". The text differs from the stored one,
  // so the set-at mark of 1 is replaced.
  EXPECT_EQ(set_birthday(7, 3, 12, count_posted()), std::nullopt);
  EXPECT_EQ(PROFILE_BIRTHDAY.peek(), "0012-03-07");
  EXPECT_GT(load_birthday_set_at_ms(), 1);
  wait_for_posts(3);
}

TEST_F(SetBirthday, APostThatIsNotTakenOrNotSentCallsNobody) {
  // Inspecting: nothing is sent.
  le_mode::LE_INSPECTING.set(le_mode::LeInspectionState{});
  run(post_birthday("2000-01-05", count_posted()));
  le_mode::LE_INSPECTING.set(std::nullopt);
  EXPECT_TRUE(recorded("/v1/me/dob").empty());

  // Refused, or answered with what does not decode: no refresh, no callback.
  stand_in().add_fault({{"path", "/v1/me/dob"}, {"status", 500}, {"count", 1}});
  run(post_birthday("2000-01-05", count_posted()));
  stand_in().add_fault({{"path", "/v1/me/dob"}, {"body_base64", "/w=="}, {"count", 1}});
  run(post_birthday("2000-01-05", count_posted()));
  // Both faulty answers came from requests that were sent, hence 2; the inspecting call before
  // them added none.
  EXPECT_EQ(recorded("/v1/me/dob").size(), 2u);
  EXPECT_TRUE(recorded("/v1/me").empty());
  EXPECT_EQ(posted_, 0);

  // Without a token: nothing is sent.
  local_store::testing::sign_in_as("tavikaccountid7");
  run(post_birthday("2000-01-05", count_posted()));
  // Still 2: the call without a token sent nothing.
  EXPECT_EQ(recorded("/v1/me/dob").size(), 2u);
}

}  // namespace
}  // namespace tavik::birthday
