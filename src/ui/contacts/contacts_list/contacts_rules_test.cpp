/*
 * Checks the contacts screen's text, date and phone number rules with tables of inputs and
 * expected results. Where a rule depends on time, the test passes in the date, year or clock
 * value, so the outcome does not change with the day of the run. The rows sit mostly on both sides
 * of a limit, and the table loops print or trace the failing input so that a broken row can be
 * told from its neighbours.
 */
#include "src/ui/contacts/contacts_list/contacts_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavik::contacts_list {
namespace {

// Ages round down to the whole unit: 3599 s is 59.98 minutes and reads as 59 min, and 36 hours
// reads as 1 day. A negative age, a time in the future, counts as "Just now", and 400 days is
// capped at 180.
TEST(ContactsRules, PresenceAges) {
  const struct {
    std::int64_t seconds;
    const char* text;
  } cases[] = {{-5, "Just now"},
               {59, "Just now"},
               {60, "1 min ago"},
               {3599, "59 min ago"},
               {3600, "1 hr ago"},
               {86399, "23 hr ago"},
               {36 * 3600, "1 day ago"},
               {2 * 86400, "2 days ago"},
               {180 * 86400, "180 days ago"},
               {400 * 86400, "180 days ago"}};
  for (const auto& c : cases) EXPECT_EQ(presence_age_text(c.seconds), c.text) << c.seconds;
}

// With this date a person turns 18 today if born on 2008-06-15. By year alone, 2026 - 2008 = 18,
// so 2008 is the last year that passes.
constexpr Today kToday{.year = 2026, .month = 6, .day = 15};
constexpr const char* kAdultOnly =
    "Nearby and Global Lobby are available to users 18 or older. Update your Birthday in Settings to a date "
    "that makes you 18+.";
constexpr const char* kNoBirthday = "Set your Birthday in Settings before turning on Nearby visibility.";

// The checks run in a fixed order: a usable birthday or year first, then the age, and the gender
// last. That is why the gender message shows only for 1990, where the first two checks pass.
TEST(ContactsRules, NearbyRequirementsInOrderOfPrecedence) {
  const struct {
    bool gender;
    const char* year;
    const char* birthday;
    std::optional<std::string> message;
  } cases[] = {
      {false, "", "", kNoBirthday},  // "Birthday" wins over the gender
      {true, "", "", kNoBirthday},
      {true, "199", "", kNoBirthday},   // too short to be a year
      {true, "1899", "", kNoBirthday},  // before 1900
      {true, "2027", "", kNoBirthday},  // after this year
      {false, "2010", "", kAdultOnly},  // "18+ Birthday" wins over everything
      {true, "2008", "", std::nullopt},
      {true, "2009", "", kAdultOnly},
      {false, "1990", "", "Fill in My Gender before turning on visibility."},
      {true, "", "2008-06-15", std::nullopt},  // 18 today
      {true, "", "2008-06-16", kAdultOnly},    // 18 tomorrow
      {true, "", "2008-05-31", std::nullopt},
      {true, "1950", "2010-01-01", kAdultOnly},  // a stored birthday wins over the year field
      {true, "", "not a date", kNoBirthday},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.year) + " / " + c.birthday);
    EXPECT_EQ(nearby_requirements(c.gender, c.year, c.birthday, kToday), c.message);
    // The yes/no form has to agree with the message form in each row: the requirements are met
    // exactly when there is no message.
    EXPECT_EQ(nearby_requirements_met(c.gender, c.year, c.birthday, kToday), !c.message.has_value());
  }
}

// The age here is the plain difference of years. 2001 gives 25 and stays in "18-25", while 2000
// gives 26 and opens the next range. 1896 gives 130, the last age accepted; 1895 gives 131 and has
// no range, like 2009 with 17.
TEST(ContactsRules, AgeRangeFollowsTheYear) {
  const struct {
    const char* year;
    std::optional<std::string_view> range;
  } cases[] = {{"2009", std::nullopt}, {"2008", "18-25"}, {"2001", "18-25"},      {"2000", "26-30"},
               {"1991", "31-35"},      {"1986", "36-40"}, {"1981", "41-45"},      {"1976", "46-50"},
               {"1975", "51+"},        {"1896", "51+"},   {"1895", std::nullopt}, {"abc", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(age_range_for_year(c.year, 2026), c.range) << c.year;
}

// The limit itself counts as expired: exactly 30 days is too old, one millisecond less is not. A
// stored time of 0 is expired too.
TEST(ContactsRules, NearbyLocationExpiresAtThirtyDays) {
  const std::int64_t now = 1'800'000'000'000;
  // Milliseconds in a day. Thirty of them make 2,592,000,000, more than a signed 32-bit integer
  // holds, so the arithmetic has to stay 64-bit.
  const std::int64_t day = 86'400'000;
  EXPECT_FALSE(nearby_location_expired(now - 29 * day, now));
  EXPECT_FALSE(nearby_location_expired(now - 30 * day + 1, now));
  EXPECT_TRUE(nearby_location_expired(now - 30 * day, now));
  EXPECT_TRUE(nearby_location_expired(0, now));
}

// The search yields pointers to rows, so the phones are copied out to let the expectation compare
// values and not addresses.
std::vector<std::string> phones_of(const std::vector<const ContactRow*>& rows) {
  std::vector<std::string> out;
  for (const ContactRow* r : rows) out.push_back(r->phone);
  return out;
}

// Results keep the order of the rows, and "Ann again" is dropped because its number was listed
// already. "(912) 34" becomes 91234, which occurs in "91234567" but not in "+65 9123 4567", where
// a space breaks the run.
TEST(ContactsRules, PhoneSearchMatchesNamesThenDigitsAndListsANumberOnce) {
  const std::vector<ContactRow> rows = {
      {.name = "Ann Lee", .phone = "+65 9123 4567"},
      {.name = "  ", .phone = "+65 8111 2222"},
      {.name = "Bob", .phone = "91234567"},
      {.name = "Ann again", .phone = "+65 9123 4567"},
  };
  const struct {
    const char* search;
    std::vector<std::string> phones;
  } cases[] = {
      {"", {"+65 9123 4567", "+65 8111 2222", "91234567"}},
      {"  ANN ", {"+65 9123 4567"}},
      {"8111", {"+65 8111 2222"}},  // a blank name searches the number
      {"bob", {"91234567"}},
      {"(912) 34", {"91234567"}},  // the digits, when the name does not hold the text
      {"zed", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(phones_of(filter_phone_rows(rows, c.search)), c.phones) << c.search;
}

// The count changes the text only for "ok", with separate wording for none, one and several. A
// status word that is not known reads the same as "error".
TEST(ContactsRules, FetchStatusDependsOnlyOnWhatWasPicked) {
  EXPECT_EQ(fetch_status_text("ok", 0), "No contacts were selected.");
  EXPECT_EQ(fetch_status_text("ok", 1), "Saved 1 contact to your account.");
  EXPECT_EQ(fetch_status_text("ok", 3), "Saved 3 contacts to your account.");
  EXPECT_EQ(fetch_status_text("timeout", 0), "The contact request timed out. You can try again.");
  EXPECT_EQ(fetch_status_text("denied", 0), "Contacts permission was denied. Tap “Fetch” to try again.");
  EXPECT_EQ(fetch_status_text("error", 0),
            "Couldn't read contacts (cancelled or blocked). You can try again.");
  EXPECT_EQ(fetch_status_text("whatever", 0),
            "Couldn't read contacts (cancelled or blocked). You can try again.");
}

// A short number gets the country's code: 65 and 91234567 give +6591234567, and the case of the
// country name does not matter. The 12 digits of "(020) 7946-00001" only get a plus in front.
TEST(ContactsRules, SmsInvitationNumbers) {
  const struct {
    const char* phone;
    const char* country;
    const char* number;
  } cases[] = {
      {"9123 4567", "Singapore", "+6591234567"},
      {"9123 4567", "SINGAPORE", "+6591234567"},
      {"+44 20 7946 0000", "Singapore", "+442079460000"},  // its own code, whatever the country
      {"(020) 7946-00001", "Singapore", "+020794600001"},  // over ten digits: kept as they are
      {"9123 4567", "Atlantis", "91234567"},               // no code known: stays a local number
      {"9123 4567", "", "91234567"},
  };
  for (const auto& c : cases) {
    const std::string url = sms_invite_url(c.phone, "hi", c.country);
    EXPECT_EQ(url, std::string("sms:") + c.number + "?body=hi") << c.phone << " / " << c.country;
  }
}

// Characters such as # and & would end or split the URL's body if left bare. Characters beyond
// ASCII are escaped one UTF-8 byte at a time, so "é" becomes the two escapes %C3%A9.
TEST(ContactsRules, SmsBodyIsEncodedCharacterByCharacter) {
  EXPECT_EQ(sms_invite_url("+1", "a b\n#&=?!~", ""), "sms:+1?body=a%20b%0A%23%26%3D%3F!~");
  EXPECT_EQ(sms_invite_url("+1", "é—", ""), "sms:+1?body=%C3%A9%E2%80%94");
  EXPECT_EQ(hex_byte(0x0A), "%0A");
  EXPECT_EQ(percent_encode_sms_char("/"), "/");
  EXPECT_EQ(sms_invite_text("Ann", "https://tavik.test", ""),
            "Hey Ann, I'm on Tavik Chat — get the app at https://tavik.test");
  EXPECT_EQ(sms_invite_text("Ann", "https://tavik.test", "me"),
            "Hey Ann, I'm on Tavik Chat — get the app at https://tavik.test and find me at @me");
}

}  // namespace
}  // namespace tavik::contacts_list
