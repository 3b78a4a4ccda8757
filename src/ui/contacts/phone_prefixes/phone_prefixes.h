#pragma once
// How many national digits a complete phone number has at least under a
// dialling code, so that a search can tell a whole number from the start of
// one. Pure function over constant data.

#include <cstddef>
#include <string_view>

namespace tavik::contacts {

// The dial code is compared exactly ("+65"): 9, 10 or 11 for the codes whose
// numbers are longer, 8 for every other code.
std::size_t phone_prefixes(std::string_view dial_code);

}  // namespace tavik::contacts
