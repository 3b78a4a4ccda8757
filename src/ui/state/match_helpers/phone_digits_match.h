#pragma once
// The contact search by phone number: a contact matches only when the ASCII
// digits of its number are exactly the query digits. No country code is
// added or removed, and a part of the number never matches. Pure.

#include <functional>
#include <string>
#include <string_view>

namespace tavik::match_helpers {

// The characters '0'..'9' of `text`, in order; everything else is dropped
// (signs, blanks, brackets, letters, the digits of other scripts).
std::string ascii_digits(std::string_view text);

// A predicate that holds its own copy of the query. An empty query matches
// nothing, not even a candidate without digits.
std::function<bool(std::string_view candidate)> matches_phone_digits(std::string query_digits);

}  // namespace tavik::match_helpers
