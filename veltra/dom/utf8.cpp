/*
 * Checks text for well-formed UTF-8 and replaces ill-formed parts with U+FFFD. The check and the
 * repair advance by the same decoding step, so they agree on what is valid, and text that passes
 * is returned without a copy.
 */
#include "veltra/dom/utf8.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace veltra {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// Length of the well-formed sequence starting at `i`, or 0 together with the
// length of the maximal ill-formed subpart to replace (at least 1).
struct Step {
  std::size_t valid = 0;
  std::size_t invalid = 0;
};

Step step_at(std::string_view s, std::size_t i) {
  const auto b0 = static_cast<std::uint8_t>(s[i]);
  if (b0 < 0x80) return {1, 0};
  std::size_t need = 0;
  // Bounds for the second byte only; the narrowed cases rule out overlong forms, surrogates and
  // values beyond U+10FFFF.
  std::uint8_t lower = 0x80, upper = 0xBF;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    if (b0 == 0xE0) lower = 0xA0;
    if (b0 == 0xED) upper = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    if (b0 == 0xF0) lower = 0x90;
    if (b0 == 0xF4) upper = 0x8F;
  } else {
    return {0, 1};
  }
  for (std::size_t k = 1; k <= need; ++k) {
    if (i + k >= s.size()) return {0, k};
    const auto b = static_cast<std::uint8_t>(s[i + k]);
    // The offending byte is not consumed: E2 9C 78 yields 2 here, and 78 is then decoded afresh.
    if (b < lower || b > upper) return {0, k};
    lower = 0x80;
    upper = 0xBF;
  }
  return {need + 1, 0};
}

}  // namespace

bool is_valid_utf8(std::string_view text) {
  std::size_t i = 0;
  // Eight ASCII bytes at a time: most texts are ASCII throughout.
  for (std::uint64_t word = 0; i + 8 <= text.size(); i += 8) {
    std::memcpy(&word, text.data() + i, 8);
    // Leaves i at this word's start, a sequence boundary, for the loop below.
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (i < text.size()) {
    const Step st = step_at(text, i);
    if (st.valid == 0) return false;
    i += st.valid;
  }
  return true;
}

// The result views either text or storage, so it lives no longer than that buffer; text must not
// point into storage, which is cleared before text is copied.
std::string_view repair_utf8(std::string_view text, std::string& storage) {
  if (is_valid_utf8(text)) return text;
  storage.clear();
  storage.reserve(text.size() + 8);
  for (std::size_t i = 0; i < text.size();) {
    const Step st = step_at(text, i);
    if (st.valid != 0) {
      storage.append(text.substr(i, st.valid));
      i += st.valid;
    } else {
      storage.append(kReplacement);
      i += st.invalid;
    }
  }
  return storage;
}

}  // namespace veltra
