#pragma once
// Percent-encoding for a value placed in a URL (a token, an id, a whole link
// carried as a query parameter).

#include <string>
#include <string_view>

namespace tavik::models {

// Keeps the ASCII letters, digits and "-", ".", "_", "~"; writes every other
// byte (each byte of a multi-byte character on its own) as "%" and two
// upper-case hexadecimal digits.
std::string percent_encode_value(std::string_view text);

}  // namespace tavik::models
