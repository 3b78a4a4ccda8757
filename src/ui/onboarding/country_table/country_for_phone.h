#pragma once
// The country an account's phone number stands for, as the account's country
// field takes it. Pure.

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavik::onboarding {

// A row picked by hand (`picked_row`, a country-table index) names the
// country, so a number of a shared dial code keeps the country the user
// chose. Otherwise the row of the number (row_for_number: "+1..." is
// "United States", "+44..." "United Kingdom"). Empty when no row's code
// begins the number.
std::string_view country_name_for_phone(std::string_view phone, std::optional<std::size_t> picked_row);

}  // namespace tavik::onboarding
