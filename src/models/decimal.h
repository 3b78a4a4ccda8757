#pragma once
// Strict decimal numbers in texts: an optional sign, then the number and
// nothing else (no blanks, no hexadecimal). A number out of the type's range
// is no number.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::models {

// "+" or "-", then decimal digits.
std::optional<std::int64_t> parse_i64(std::string_view text);

// An optional "+", then decimal digits.
std::optional<std::uint64_t> parse_u64(std::string_view text);

// An optional sign, then a decimal number with an optional fraction and
// exponent ("1", "-2.5", ".5", "3.", "1e-3"), or "inf", "infinity" or "nan".
std::optional<double> parse_f64(std::string_view text);

}  // namespace tavik::models
