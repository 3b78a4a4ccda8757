/*
 * Checks the parsing and formatting of birthday texts, what loading makes of a stored one, the
 * parts read through PROFILE_BIRTHDAY, and the adult check at a fixed moment. The store and the
 * signals are shared by the whole process, so the tests that use them start from a clean state and
 * leave one behind.
 */
#include "src/ui/birthday/birthday.h"

#include <gtest/gtest.h>

#include "client_store/testing/fresh_account.h"
#include "client_store/testing/reset_store.h"
#include "src/ui/state/device_time/device_time.h"
#include "veltra/testing/virtual_clock.h"

namespace tavik::birthday {
namespace {

// The length counts after trimming: " 2000-02-29 " has twelve bytes and passes, while "2000-1-5"
// has eight and fails. "+200-01-01" has ten bytes and two dashes and fails only because the number
// parser takes no plus sign.
TEST(Birthday, ParsingFollowsTheCalendar) {
  struct Case {
    const char* text;
    std::optional<BirthdayParts> parts;
  } cases[] = {
      {" 2000-02-29 ", BirthdayParts{2000, 2, 29}},
      {"2000-01-05\n", BirthdayParts{2000, 1, 5}},
      {"\t 2000-01-05  ", BirthdayParts{2000, 1, 5}},
      {"1900-02-29", std::nullopt},  // divisible by 100, not by 400
      {"2023-02-29", std::nullopt},
      {"2024-02-29", BirthdayParts{2024, 2, 29}},
      {"0000-02-29", BirthdayParts{0, 2, 29}},
      {"-999-12-31", std::nullopt},  // a sign makes a fourth part
      {"2000-1-5", std::nullopt},    // eight bytes
      {"20-01-01-1", std::nullopt},  // ten bytes, four parts
      {"2000-13-01", std::nullopt},
      {"2000-04-31", std::nullopt},
      {"2000-04-30", BirthdayParts{2000, 4, 30}},
      {"2000-00-10", std::nullopt},
      {"2000-01-00", std::nullopt},
      {"2000--1-01", std::nullopt},  // month and day are unsigned
      {"+200-01-01", std::nullopt},
      {"2000-01- 5", std::nullopt},
      {"abcd-01-01", std::nullopt},
      {"2000/01/05", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parse_birthday(c.text), c.parts) << c.text;
    EXPECT_EQ(has_valid_birthday(c.text), c.parts.has_value()) << c.text;
  }
  EXPECT_EQ(format_birthday(2000, 2, 9), "2000-02-09");
  // The padding keeps a year such as 7 at four digits, so the text has the ten bytes that
  // parse_birthday asks for.
  EXPECT_EQ(format_birthday(7, 12, 31), "0007-12-31");
}

TEST(Birthday, AStoredBirthdayThatDoesNotParseReadsEmpty) {
  app_client_store::testing::reset_store();
  // 2023 has no February 29. The write takes the text unchecked, so it is the load that turns it
  // into empty text.
  store_birthday("2023-02-29");
  EXPECT_EQ(load_birthday(), "");
  store_birthday("2000-02-29");
  EXPECT_EQ(load_birthday(), "2000-02-29");
  app_client_store::testing::reset_store();
}

TEST(Birthday, CurrentPartsAreTheParseOfTheSignal) {
  app_client_store::testing::start_fresh_account();
  EXPECT_EQ(current_birthday_parts(), std::nullopt);
  PROFILE_BIRTHDAY.set("1990-07-14");
  EXPECT_EQ(current_birthday_parts(), (BirthdayParts{1990, 7, 14}));
  // The signal is set to a date that does not exist; the parts become none and do not stay at the
  // earlier valid date.
  PROFILE_BIRTHDAY.set("1990-02-30");
  EXPECT_EQ(current_birthday_parts(), std::nullopt);
  app_client_store::testing::start_fresh_account();
}

TEST(Birthday, AdulthoodStartsOnTheEighteenthBirthdayInTheDeviceOffset) {
  app_client_store::testing::start_fresh_account();
  // 2026-06-15T23:30:00Z: still the 15th in UTC, the 16th one hour east.
  veltra::testing::VirtualClock clock(1781566200000);
  struct Case {
    const char* birthday;
    std::int32_t offset_minutes;
    bool adult;
  } cases[] = {
      {"2008-06-15", 0, true},                            // 18 today
      {"2008-06-16", 0, false},                           // 18 tomorrow
      {"2008-06-16", 60, true},                           // already tomorrow in the device offset
      {"2008-06-14", 0, true},  {"2008-05-31", 0, true},  // earlier month of the 18th year
      {"2008-07-01", 0, false},                           // later month
      {"2007-12-31", 0, true},                            // earlier year
      {"2009-01-01", 0, false}, {"1900-01-01", 0, true}, {"2008-02-30", 0, false},  // does not parse
      {"", 0, false},
  };
  for (const Case& c : cases) {
    // Set for each row, so the row at 60 minutes, where the local time is 00:30 on the 16th, does
    // not shift the rows after it.
    device_time::DEVICE_TZ_OFFSET_MINUTES.set(c.offset_minutes);
    EXPECT_EQ(is_adult_birthday(c.birthday), c.adult) << c.birthday << " at " << c.offset_minutes;
  }
  app_client_store::testing::start_fresh_account();
}

}  // namespace
}  // namespace tavik::birthday
