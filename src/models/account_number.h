#pragma once
// Account id texts: "tavikaccountid" followed by the account number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::models {

inline constexpr std::string_view kAccountIdPrefix = "tavikaccountid";

// The positive number an account id text carries: the text, trimmed, must be
// the prefix followed by a signed decimal ("+7" gives 7; 0, negatives, blanks
// inside and anything after the digits give none).
std::optional<std::int64_t> account_number_from_key(std::string_view text);

// The prefix and the number in plain decimal, nothing else: no blanks, no
// sign, no leading zeros.
bool is_canonical_account_id(std::string_view text);

}  // namespace tavik::models
