#pragma once
// The phone countries of the onboarding and profile pickers, in the order the
// picker shows them. Row 0, Singapore "+65", is the pickers' default. Several
// rows share a dial code ("+1" seventeen times): whatever maps a dial code
// or a country to a row takes the first such row.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace tavik::onboarding {

struct CountryRow {
  std::string_view flag;       // two regional-indicator symbols
  std::string_view dial_code;  // "+" and the calling code
  std::string_view name;       // English
};

inline constexpr std::size_t kCountryCount = 214;

extern const std::array<CountryRow, kCountryCount> COUNTRY_TABLE;

// The ASCII letters a flag spells ("SG"): each regional-indicator symbol
// (U+1F1E6 to U+1F1FF) becomes its letter; other characters are skipped.
std::string flag_letters(std::string_view flag);

}  // namespace tavik::onboarding
