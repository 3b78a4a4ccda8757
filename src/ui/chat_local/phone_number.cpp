/*
 * Reduces a text to its ASCII digits and lays them out by their count alone, without checking that
 * the number exists.
 */
#include "src/ui/chat_local/phone_number.h"

#include <fmt/format.h>

namespace tavik::chat_local {

std::string format_phone_number(std::string_view text) {
  std::string d;
  for (char c : text) {
    // Signs and separators go, a leading plus included: "+12 3456-7890" leaves ten digits and
    // comes out as "+12 3456 7890".
    if (c >= '0' && c <= '9') d.push_back(c);
  }
  // A view lets substr cut the groups without copying; it points into d, which must stay unchanged
  // until the text is built.
  const std::string_view v = d;
  switch (v.size()) {
    case 0:
      return {};
    case 7:
      return fmt::format("{} {}", v.substr(0, 3), v.substr(3));
    case 8:
      return fmt::format("{} {}", v.substr(0, 4), v.substr(4));
    case 9:
      return fmt::format("+{} {} {}", v.substr(0, 1), v.substr(1, 4), v.substr(5));
    case 10:
      return fmt::format("+{} {} {}", v.substr(0, 2), v.substr(2, 4), v.substr(6));
    case 11:
      return fmt::format("+{} {} {}", v.substr(0, 1), v.substr(1, 6), v.substr(7));
    default:
      return "+" + d;
  }
}

}  // namespace tavik::chat_local
