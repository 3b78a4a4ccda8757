/*
 * Checks the country table itself and the lookups built on it: the order and uniqueness of its
 * rows, the main country of a shared dial code, the longest-code match for whole numbers, and the
 * decoding of flags into letters.
 */
#include "src/ui/onboarding/country_table/country_table.h"

#include <gtest/gtest.h>

#include <set>

namespace tavik::onboarding {
namespace {

TEST(CountryTable, RowsInPickerOrder) {
  EXPECT_EQ(COUNTRY_TABLE[0].name, "Singapore");
  EXPECT_EQ(COUNTRY_TABLE[0].dial_code, "+65");
  EXPECT_EQ(COUNTRY_TABLE[0].flag, "\U0001F1F8\U0001F1EC");
  EXPECT_EQ(COUNTRY_TABLE[1].name, "Afghanistan");
  EXPECT_EQ(COUNTRY_TABLE[kCountryCount - 1].name, "Zimbabwe");

  std::set<std::string_view> dial_codes;
  std::set<std::string> codes;
  std::size_t plus_one = 0;
  for (const CountryRow& row : COUNTRY_TABLE) {
    dial_codes.insert(row.dial_code);
    codes.insert(flag_letters(row.flag));
    EXPECT_EQ(flag_letters(row.flag).size(), 2u) << row.name;
    EXPECT_TRUE(row.dial_code.starts_with("+")) << row.name;
    // The comparison adds 1 when true and 0 when false.
    plus_one += row.dial_code == "+1";
  }
  // With 214 rows, 21 repeat a code already seen. The seventeen "+1" rows account for 16 of those,
  // the other shared codes for 5. Adding a country means updating these counts.
  EXPECT_EQ(dial_codes.size(), 193u);
  EXPECT_EQ(codes.size(), kCountryCount) << "every country once";
  EXPECT_EQ(plus_one, 17u);
  for (const CountryRow& row : COUNTRY_TABLE)
    if (row.name == "Kosovo") EXPECT_EQ(flag_letters(row.flag), "XK");
}

TEST(CountryTable, ASharedDialCodeStandsForItsMainCountry) {
  struct Case {
    std::string_view code;
    std::optional<std::string_view> country;
  } cases[] = {
      {"+1", "United States"}, {"+44", "United Kingdom"}, {"+7", "Russia"},
      {"+39", "Italy"},        {"+65", "Singapore"},      {"+355", "Albania"},
      {"+999", std::nullopt},  {"", std::nullopt},        {"1", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<std::size_t> row = row_for_dial_code(c.code);
    // Names are compared instead of indices, and an absent row must match an absent country.
    EXPECT_EQ(row ? std::optional(COUNTRY_TABLE[*row].name) : std::nullopt, c.country) << c.code;
  }
  EXPECT_EQ(row_for_number("+1 (268) 464-1234"), row_for_dial_code("+1"));
  EXPECT_EQ(row_for_number("+35512345678"), row_for_dial_code("+355")) << "the longest code";
  // The international prefix "00" is not taken for a '+', so no code matches.
  EXPECT_EQ(row_for_number("0044 7781"), std::nullopt);
}

TEST(CountryTable, FlagLettersSkipEverythingButRegionalIndicators) {
  EXPECT_EQ(flag_letters("\U0001F1EC\U0001F1E7"), "GB");
  // The plain "x" between the two symbols is dropped without ending the scan.
  EXPECT_EQ(flag_letters("\U0001F1E6x\U0001F1FF"), "AZ");
  EXPECT_EQ(flag_letters("\xF0\x9F\x87"), "");          // a cut-off symbol
  EXPECT_EQ(flag_letters("\U0001F1E5\U0001F200"), "");  // just outside the range
  EXPECT_EQ(flag_letters(""), "");
}

}  // namespace
}  // namespace tavik::onboarding
