/*
 * Names the country for a phone number, preferring a row picked by hand to the number's dial code.
 */
#include "src/ui/onboarding/country_table/country_for_phone.h"

#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::onboarding {

std::string_view country_name_for_phone(std::string_view phone, std::optional<std::size_t> picked_row) {
  // An index beyond the table, such as 9999, counts as no pick and falls through to the number.
  if (picked_row && *picked_row < COUNTRY_TABLE.size()) return COUNTRY_TABLE[*picked_row].name;
  const std::optional<std::size_t> row = row_for_number(phone);
  return row ? COUNTRY_TABLE[*row].name : std::string_view{};
}

}  // namespace tavik::onboarding
