#include "src/ui/onboarding/country_table/country_for_phone.h"

#include <string>

#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::onboarding {

std::string_view country_name_for_phone(std::string_view phone, std::optional<std::size_t> picked_row) {
  if (picked_row && *picked_row < COUNTRY_TABLE.size()) return COUNTRY_TABLE[*picked_row].name;
  std::string kept;
  for (char c : phone)
    if (c == '+' || (c >= '0' && c <= '9')) kept += c;
  // No longer dial code begins "+1", and "+1" is shared by seventeen rows.
  if (kept.starts_with("+1")) return "United States";
  const CountryRow* best = nullptr;
  for (const CountryRow& row : COUNTRY_TABLE) {
    if (kept.starts_with(row.dial_code) && (!best || row.dial_code.size() > best->dial_code.size()))
      best = &row;
  }
  return best ? best->name : std::string_view{};
}

}  // namespace tavik::onboarding
