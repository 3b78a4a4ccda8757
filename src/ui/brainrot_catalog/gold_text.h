#pragma once
// Gold amounts as the collection shows them: "950 gold", "1.50K gold",
// "25.0K gold", "3.00e15 gold".

#include <cstdint>
#include <string>

namespace tavik::brainrot_catalog {

// A number as the catalogue writes it: "950", "1.50K", "25.0K", "3.00e15".
std::string format_short_number(std::uint64_t amount);

// format_short_number followed by " gold".
std::string format_gold_amount(std::uint64_t amount);

// The same text rules for a 128-bit amount (a sum that outgrew 64 bits is
// shown in the exponent form).
std::string format_gold_amount_wide(unsigned __int128 amount);

// format_gold_amount followed by " per hour".
std::string format_gold_per_hour(std::uint64_t amount);

}  // namespace tavik::brainrot_catalog
