#include "src/ui/contacts/phone_prefixes/phone_prefixes.h"

#include <algorithm>
#include <array>

namespace tavik::contacts {

namespace {

struct MinimumDigits {
  std::string_view code;
  std::size_t digits;
};

constexpr std::array<MinimumDigits, 17> kLonger{{
    {"+61", 9},
    {"+82", 9},
    {"+886", 9},
    {"+60", 9},
    {"+66", 9},
    {"+84", 9},
    {"+33", 9},
    {"+34", 9},
    {"+1", 10},
    {"+44", 10},
    {"+81", 10},
    {"+62", 10},
    {"+63", 10},
    {"+91", 10},
    {"+49", 10},
    {"+39", 10},
    {"+86", 11},
}};

constexpr std::size_t kDefaultDigits = 8;

}  // namespace

std::size_t phone_prefixes(std::string_view dial_code) {
  const auto* found = std::find_if(kLonger.begin(), kLonger.end(),
                                   [&](const MinimumDigits& row) { return row.code == dial_code; });
  return found == kLonger.end() ? kDefaultDigits : found->digits;
}

}  // namespace tavik::contacts
