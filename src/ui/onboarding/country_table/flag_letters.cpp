/*
 * Decodes a flag into letters one UTF-8 character at a time.
 */
#include "src/models/utf8.h"
#include "src/ui/onboarding/country_table/country_table.h"

namespace tavik::onboarding {

std::string flag_letters(std::string_view flag) {
  std::string letters;
  while (!flag.empty()) {
    const auto c = models::decode_first_char(flag);
    if (!c) {
      // Undecodable input advances by one byte, so the loop always ends.
      flag.remove_prefix(1);
      continue;
    }
    if (c->code_point >= 0x1F1E6 && c->code_point <= 0x1F1FF) {
      // U+1F1F8 lies 18 above U+1F1E6 and gives 'S'.
      letters.push_back(static_cast<char>('A' + (c->code_point - 0x1F1E6)));
    }
    flag.remove_prefix(c->length);
  }
  return letters;
}

}  // namespace tavik::onboarding
