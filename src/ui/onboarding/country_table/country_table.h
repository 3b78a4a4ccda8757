#pragma once
// The phone countries of the onboarding and profile pickers, in the order the
// picker shows them. Row 0, Singapore "+65", is the pickers' default. Several
// rows share a dial code ("+1" seventeen times): whatever maps a dial code
// to a row takes its main country (row_for_dial_code).

#include <array>
#include <cstddef>
#include <optional>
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

// The row a dial code ("+44") stands for: the main country of a code several
// rows share ("+1" United States, "+7" Russia, "+39" Italy, "+44" United
// Kingdom), else its only row; none when no row has the code.
std::optional<std::size_t> row_for_dial_code(std::string_view dial_code);

// The row of a phone number: the longest dial code that begins its '+' and
// digits (other characters skipped), by row_for_dial_code; none when no
// code begins it.
std::optional<std::size_t> row_for_number(std::string_view number);

}  // namespace tavik::onboarding
