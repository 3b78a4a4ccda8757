/*
 * Runs one table of phone numbers, with and without a hand-picked row, through
 * country_name_for_phone and compares the names.
 */
#include "src/ui/onboarding/country_table/country_for_phone.h"

#include <gtest/gtest.h>

#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::onboarding {
namespace {

// Finds rows by name, so the cases survive a reordered table. An unknown name fails the test but
// still returns a valid index.
std::size_t row_of(std::string_view name) {
  for (std::size_t row = 0; row < COUNTRY_TABLE.size(); ++row)
    if (COUNTRY_TABLE[row].name == name) return row;
  ADD_FAILURE() << name;
  return 0;
}

// "+12684641234" shows both sources: its code gives United States, while a picked Canada row wins
// over it. "12345" has no '+', so no dial code begins it and the name is empty.
TEST(CountryForPhone, AHandPickedRowWinsElseTheLongestCodesMainCountry) {
  struct Case {
    const char* phone;
    std::optional<std::size_t> picked;
    const char* country;
  } cases[] = {
      {"+12684641234", std::nullopt, "United States"},
      {"+447781123456", std::nullopt, "United Kingdom"},
      {"+447781123456", row_of("United Kingdom"), "United Kingdom"},
      {"+77012345678", row_of("Russia"), "Russia"},
      {"+77012345678", std::nullopt, "Russia"},
      {"+39 06 1234", std::nullopt, "Italy"},
      {"+12684641234", row_of("Canada"), "Canada"},
      {"+35512345678", std::nullopt, "Albania"},  // "+355", not "+35"
      {"+65 8123-4567", std::nullopt, "Singapore"},
      {"+2250123456789", std::nullopt, "C\u00f4te d'Ivoire"},
      {"12345", std::nullopt, ""},
      {"+44", std::size_t{9999}, "United Kingdom"},  // a row out of range is no pick
  };
  for (const auto& c : cases) EXPECT_EQ(country_name_for_phone(c.phone, c.picked), c.country) << c.phone;
}

}  // namespace
}  // namespace tavik::onboarding
