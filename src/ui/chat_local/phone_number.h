#pragma once
// Phone numbers as the client shows them.

#include <string>
#include <string_view>

namespace tavik::chat_local {

// The digits of `text`, grouped by their count: 7 as "123 4567", 8 as
// "1234 5678", 9 as "+1 2345 6789", 10 as "+12 3456 7890", 11 as
// "+1 234567 8901"; none gives an empty text, any other count "+" and the
// digits.
std::string format_phone_number(std::string_view text);

}  // namespace tavik::chat_local
