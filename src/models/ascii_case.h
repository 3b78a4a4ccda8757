#pragma once
// Case changes of ASCII letters only: names, methods and codes compared
// without regard to case, never locale-dependent text.

#include <string>
#include <string_view>

namespace tavik::models {

std::string ascii_lower(std::string_view text);
std::string ascii_upper(std::string_view text);

// Whether the two texts are equal once ASCII letters are lower-cased.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b);

// A user name as a key: trimmed, leading "@"s removed, lower-cased.
std::string user_name_key(std::string_view name);

}  // namespace tavik::models
