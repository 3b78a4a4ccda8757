#include "src/ui/state/match_helpers/phone_digits_match.h"

#include <utility>

namespace tavik::match_helpers {

std::string ascii_digits(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits.push_back(c);
  return digits;
}

std::function<bool(std::string_view)> matches_phone_digits(std::string query_digits) {
  return [query = std::move(query_digits)](std::string_view candidate) {
    return !query.empty() && ascii_digits(candidate) == query;
  };
}

}  // namespace tavik::match_helpers
