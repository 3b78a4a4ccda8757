/*
 * Runs the editors' rules and the inspected account's texts through small tables and single calls.
 * The phone cases compare the whole PhoneCheck, so both the number and the exact error wording are
 * fixed.
 */
#include "src/ui/profile/account_view/account_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::profile {
namespace {

TEST(AccountRules, TheDisplayNameMustBeNonEmptyAndNotStartWithADigit) {
  EXPECT_EQ(display_name_error(""), kNameEmptyError);
  EXPECT_EQ(display_name_error("7even"), kNameDigitError);
  EXPECT_EQ(display_name_error("Avery D"), std::nullopt);
  // Only the first character matters; a digit further on is fine.
  EXPECT_EQ(display_name_error("Ana 7"), std::nullopt);
}

TEST(AccountRules, TheUsernameInputKeepsLowerCaseLettersDigitsAndUnderscores) {
  EXPECT_EQ(username_input("Ann_B-1!"), "ann_b1");
  // The two-byte letters and the space are dropped, and the capital X is lowered.
  EXPECT_EQ(username_input("\xC3\xA9t\xC3\xA9 X"), "tx");
  EXPECT_EQ(username_input(std::string(40, 'a')), std::string(32, 'a'));
}

// Refused inputs still expect the joined number beside the error. The cases cover a repeated code,
// both runs, one repeated digit, a wrong count and an unlisted code.
TEST(AccountRules, PhoneInputsAgainstTheirDialCodes) {
  const struct {
    const char* code;
    const char* input;
    PhoneCheck expected;
  } cases[] = {
      {"+65", "8123 4567", {"+6581234567", ""}},
      {"+65", "6581234567", {"+6581234567", ""}},  // the dial code typed again
      {"+65", "+65 9012 3456", {"+6590123456", ""}},
      {"+65", "12345678", {"+6512345678", std::string(kPhoneNotRealError)}},
      {"+65", "98765432", {"+6598765432", std::string(kPhoneNotRealError)}},
      {"+65", "88888888", {"+6588888888", std::string(kPhoneNotRealError)}},
      {"+65", "78901234", {"+6578901234", ""}},  // 9 to 0 is no step of a run
      {"+65", "8123456", {"+658123456", "A +65 number needs exactly 8 digits after the country code."}},
      {"+44", "778112345", {"+44778112345", "A +44 number needs exactly 10 digits after the country code."}},
      {"+44", "7781123456", {"+447781123456", ""}},
      {"+86", "13812345678", {"+8613812345678", ""}},
      {"+61", "412345678", {"+61412345678", ""}},
      {"+99", "81234567", {"+9981234567", ""}},  // any other code: 8
      {"+65", "   ", {"", ""}},
  };
  // Code and input are printed on failure to tell the cases apart.
  for (const auto& c : cases) EXPECT_EQ(check_phone_input(c.code, c.input), c.expected) << c.code << c.input;
}

TEST(AccountRules, AStoredNumberPicksTheMainRowOfItsCodeAndLosesTheCode) {
  // The surrounding spaces check that both functions trim, and +1 is a code that several countries
  // share.
  const std::size_t row = country_row_for_phone(" +12125550123 ");
  EXPECT_EQ(onboarding::COUNTRY_TABLE[row].name, "United States");
  EXPECT_EQ(phone_input_for(" +12125550123 ", row), "2125550123");
  // Without its "+1" the number matches no dial code, so the first row is the answer.
  EXPECT_EQ(country_row_for_phone("2125550123"), 0u);
  EXPECT_EQ(phone_input_for("+6581234567", row), "+6581234567") << "another row's code stays";
  // An index far past the table must give the fallback instead of reading out of bounds.
  EXPECT_EQ(dial_code_of_row(100000), "+65");
}

TEST(AccountRules, ModerationAndStorageTextsOfTheInspectedAccount) {
  api::MeModeration m;
  EXPECT_EQ(moderation_status_text(m), "No active moderation action");
  m.set_muted(true);
  EXPECT_EQ(moderation_status_text(m), "Muted \u2014 no end date reported");
  // Muted stays set from the step above, so this also shows which of the two wins.
  m.set_banned(true);
  m.set_permanent(true);
  EXPECT_EQ(moderation_status_text(m), "Banned \u2014 permanently") << "banned before muted";
  // With the permanent flag cleared, the end date set next can show.
  m.set_permanent(false);
  m.set_expires_at_ms(1'772'841'600'000);  // 2026-03-07
  EXPECT_EQ(moderation_status_text(m), "Banned \u2014 until Mar 7, 2026");

  // The sizes sit on both sides of the first unit change, and the last one goes past the largest
  // unit.
  const struct {
    std::int64_t bytes;
    const char* text;
  } storage[] = {
      {-5, "0 B"},      {0, "0 B"},       {1, "1 B"},          {1023, "1023 B"},
      {1024, "1.0 KB"}, {1536, "1.5 KB"}, {1048576, "1.0 MB"}, {std::int64_t{1} << 50, "1024.0 TB"}};
  for (const auto& s : storage) EXPECT_EQ(storage_used_text(s.bytes), s.text) << s.bytes;
}

}  // namespace
}  // namespace tavik::profile
