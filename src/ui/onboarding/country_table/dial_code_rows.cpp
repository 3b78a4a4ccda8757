/*
 * Maps dial codes and whole phone numbers to rows of the country table. A number is first reduced
 * to its longest matching code, and that code is then resolved like one given directly, so both
 * ways agree on the main country.
 */
#include <algorithm>
#include <array>
#include <utility>

#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::onboarding {

namespace {

// The country a shared dial code stands for when nothing else tells.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kMainCountries{{
    {"+1", "United States"},
    {"+7", "Russia"},
    {"+39", "Italy"},
    {"+44", "United Kingdom"},
}};

}  // namespace

std::optional<std::size_t> row_for_dial_code(std::string_view dial_code) {
  std::string_view main;
  if (const auto* it =
          std::ranges::find(kMainCountries, dial_code, &std::pair<std::string_view, std::string_view>::first);
      it != kMainCountries.end())
    main = it->second;
  std::optional<std::size_t> first;
  for (std::size_t row = 0; row < COUNTRY_TABLE.size(); ++row) {
    if (COUNTRY_TABLE[row].dial_code != dial_code) continue;
    if (COUNTRY_TABLE[row].name == main) return row;
    // Remembered, not returned, because the main country's row may come later. For a code without
    // a listed main country this first row is the answer.
    if (!first) first = row;
  }
  return first;
}

std::optional<std::size_t> row_for_number(std::string_view number) {
  std::string kept;
  // "+1 (268) 464-1234" becomes "+12684641234".
  for (char c : number)
    if (c == '+' || (c >= '0' && c <= '9')) kept += c;
  std::string_view best;
  // Two matching codes of equal length would be the same text, so the strict comparison loses
  // nothing.
  for (const CountryRow& row : COUNTRY_TABLE)
    if (kept.starts_with(row.dial_code) && row.dial_code.size() > best.size()) best = row.dial_code;
  if (best.empty()) return std::nullopt;
  return row_for_dial_code(best);
}

}  // namespace tavik::onboarding
