/*
 * Checks the wording of the ban, restriction and group lock notices, and the mark that an appeal
 * leaves in MESSAGE_CENSOR_RECORDS. The text tests are tables or direct calls with the expected
 * string spelled out, with the time zone pinned, and for the ban notice the clock too, so the
 * results don't depend on the machine. The record tests share global state, so they run in a
 * fixture that starts a fresh account around them.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "client_store/testing/fresh_account.h"
#include "src/ui/boot_modals/censor_record_mark.h"
#include "src/ui/boot_modals/group_lock_notice_modal.h"
#include "src/ui/chat_view/history_sync/message_reconcile.h"
#include "src/ui/chat_view/moderation_until/moderation_until.h"
#include "src/ui/chat_view/moderation_until/testing/scoped_time_zone.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::boot_modals {

using moderation_until::ban_notice_text;
using moderation_until::format_ban_date;
namespace {

using history_sync::MESSAGE_CENSOR_RECORDS;
using history_sync::MessageCensorRecord;
using moderation_until::testing::ScopedTimeZone;

// The clock's fixed present: an expiry below it has passed, one above it is still to come.
constexpr std::int64_t kNow = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
// Opens with its own full stop because it is joined straight onto "restricted" or "(your local
// time)".
constexpr const char* kRestrictedTail =
    ". You can’t send or receive messages or brainrots, react, call, or interact with anyone — you can still "
    "view your chat list and profiles.";

// An expiry one millisecond in the past yields the wording without "until", and an empty account
// id drops out together with its space. The last case adds 15 hours to 00:07, giving 15:07, which
// must read 3:07 PM.
TEST(BanNoticeText, HeadAndTailByRecord) {
  veltra::testing::VirtualClock clock{kNow};
  ScopedTimeZone zone("UTC0");
  // A std::string, since two character pointers can't be joined with + in the table below.
  const std::string restricted_tail = kRestrictedTail;
  struct Case {
    bool banned;
    std::optional<std::int64_t> expires_at_ms;
    bool permanent;
    const char* account_id;
    std::string text;
  } cases[] = {
      {true, std::nullopt, true, "tavikaccountid7",
       "Your account tavikaccountid7 has been banned permanently."},
      {true, std::nullopt, false, "", "Your account has been banned."},
      {false, kNow - 1, false, "tavikaccountid7",
       "Your account tavikaccountid7 has been restricted" + restricted_tail},
      // 2026-03-05T00:07Z: hour 0 reads 12, minutes padded.
      {false, 1'772'669'220'000, false, "tavikaccountid7",
       "Your account tavikaccountid7 has been restricted until Mar 5, 2026 at 12:07 AM (your local time)" +
           restricted_tail},
      {true, 1'772'669'220'000 + 15 * 3'600'000, false, "",
       "Your account has been banned until Mar 5, 2026 at 3:07 PM (your local time)."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ban_notice_text(c.banned, c.expires_at_ms, c.permanent, c.account_id), c.text);
  }
}

// Zero and negative times count as no date, even though one day before 1970 is a valid moment.
TEST(FormatBanDate, OnlyATimeAboveZeroHasADateInTheLocalZone) {
  ScopedTimeZone utc("UTC0");
  EXPECT_EQ(format_ban_date(std::nullopt), std::nullopt);
  EXPECT_EQ(format_ban_date(0), std::nullopt);
  EXPECT_EQ(format_ban_date(-86'400'000), std::nullopt);
  EXPECT_EQ(format_ban_date(1'772'669'220'000), "5 Mar 2026");
  // In POSIX zone strings a positive offset lies west of UTC, so 00:07 on 5 March becomes 19:07 on
  // 4 March.
  ScopedTimeZone west("EST5");
  EXPECT_EQ(format_ban_date(1'772'669'220'000), "4 Mar 2026");
}

// A handle of blanks loses its brackets, while a blank name gives the general sentence even when a
// handle is present.
TEST(GroupLockText, NameAndHandleAfterTrimming) {
  struct Case {
    const char* name;
    const char* handle;
    const char* text;
  } cases[] = {
      {"Lamps", "lamps-club", "Lamps (lamps-club) has been locked, please appeal."},
      {"  Lamps ", " ", "Lamps has been locked, please appeal."},
      {"", "lamps-club", "This group has been locked."},
      {" \t", "lamps-club", "This group has been locked."},
  };
  for (const Case& c : cases) EXPECT_EQ(group_lock_text(c.name, c.handle), c.text) << c.name;
}

class CensorRecordMark : public ::testing::Test {
 protected:
  void SetUp() override { app_client_store::testing::start_fresh_account(); }
  void TearDown() override { app_client_store::testing::start_fresh_account(); }
};

// Id 5 goes from "rejected" to "pending", loses its 77 and keeps its texts; id 9 is created as
// censored with empty texts; id 6 must stay as it was.
TEST_F(CensorRecordMark, MarksAnExistingRecordAndCreatesAMissingOneCensored) {
  MESSAGE_CENSOR_RECORDS.set(
      {{{"app-dm:a-b", 5}, MessageCensorRecord{true, "bad", "[censored]", "rejected", 77}},
       {{"app-dm:a-b", 6}, MessageCensorRecord{false, "ok", "", "", std::nullopt}}});
  mark_censor_record_appeal_pending("app-dm:a-b", 5);
  mark_censor_record_appeal_pending("app-dm:a-b", 9);
  const auto& records = MESSAGE_CENSOR_RECORDS.peek();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records.at({"app-dm:a-b", 5}),
            (MessageCensorRecord{true, "bad", "[censored]", "pending", std::nullopt}));
  EXPECT_EQ(records.at({"app-dm:a-b", 6}), (MessageCensorRecord{false, "ok", "", "", std::nullopt}));
  EXPECT_EQ(records.at({"app-dm:a-b", 9}), (MessageCensorRecord{true, "", "", "pending", std::nullopt}));
}

// Each pair breaks one condition only: id 0, a negative id, then an empty chat with a valid id.
TEST_F(CensorRecordMark, AnIdBelowOneOrAnEmptyChatDoesNothing) {
  for (auto [chat, id] : {std::pair{"app-dm:a-b", std::int64_t{0}}, std::pair{"app-dm:a-b", std::int64_t{-4}},
                          std::pair{"", std::int64_t{5}}}) {
    mark_censor_record_appeal_pending(chat, id);
  }
  EXPECT_TRUE(MESSAGE_CENSOR_RECORDS.peek().empty());
}

}  // namespace
}  // namespace tavik::boot_modals
