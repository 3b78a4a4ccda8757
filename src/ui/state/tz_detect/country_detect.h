#pragma once
// The country of the network address, for the phone-country pickers. Each
// task asks a public IP-geolocation service (config ip_geolocation) through
// a page script, waits for its first answer and never retries; failures and
// a service slower than 6 s end in "nothing detected" without a word to
// the user.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "veltra/task.h"

namespace tavik::tz_detect {

// The country-table row of the service's calling code, trimmed (a shared
// code gives its main country: "+1" United States); none when the service
// gives no code or one no row has.
veltra::Task<std::optional<std::size_t>> detect_country_calling_code();

// Fills the chat list's PHONE_COUNTRY_SELECTION with the first row whose flag
// spells the service's two-letter country (trimmed, either case). Does
// nothing when a country is already selected (read once, before asking) or
// when no row matches. One of the start-up background tasks.
veltra::Task<void> detect_country_code();

// Fills the chat list's HOME_COUNTRY_INDEX with the row of the service's
// calling code (detect_country_calling_code) unless it holds one (read
// before asking and again after). Started for every session.
veltra::Task<void> detect_home_country();

// The page scripts, with the endpoint in front as a JSON-quoted constant.
std::string calling_code_script(std::string_view endpoint);
std::string country_code_script(std::string_view endpoint);

}  // namespace tavik::tz_detect
