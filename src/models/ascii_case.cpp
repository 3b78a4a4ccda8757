/*
 * Folds case by plain range checks on single bytes, so bytes outside the ASCII letters, such as
 * those of a UTF-8 sequence, pass through unchanged.
 */
#include "src/models/ascii_case.h"

#include "src/models/white_space.h"

namespace tavik::models {

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ascii_upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

// Compares byte by byte without building lowered copies; texts of different length are unequal at
// once.
bool ascii_equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string user_name_key(std::string_view name) {
  // Trimming comes first so that an "@" behind leading blanks is still found.
  std::string_view text = trim_white_space(name);
  while (text.starts_with('@')) text.remove_prefix(1);
  return ascii_lower(text);
}

}  // namespace tavik::models
