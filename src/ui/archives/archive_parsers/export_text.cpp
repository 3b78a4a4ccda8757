/*
 * Removes invisible marks from export text; the two without_ functions return views into the
 * caller's text, which must outlive them, while strip_lrm returns a copy.
 */
#include "src/ui/archives/archive_parsers/export_text.h"

namespace tavik::archives {

std::string_view without_byte_order_mark(std::string_view text) {
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return text;
}

std::string_view without_leading_lrm(std::string_view text) {
  while (text.starts_with(kLrm)) text.remove_prefix(kLrm.size());
  return text;
}

std::string strip_lrm(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  // Neighbouring marks are harmless: the piece between them is empty.
  for (auto at = text.find(kLrm); at != std::string_view::npos; at = text.find(kLrm)) {
    out.append(text.substr(0, at));
    text.remove_prefix(at + kLrm.size());
  }
  out.append(text);
  return out;
}

}  // namespace tavik::archives
