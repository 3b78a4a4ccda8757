/*
 * Cuts marker text into views without copying, so the results last only as long as the text behind
 * them.
 */
#include "src/ui/body_markers/marker_fields.h"

namespace tavik::body_markers {

std::vector<std::string_view> split_fields(std::string_view text, char separator, std::size_t max_fields) {
  std::vector<std::string_view> fields;
  // One slot is held back for the remainder. With '|' and a limit of 2, "a|b|c" gives "a" and
  // "b|c"; an empty text gives one empty field.
  while (fields.size() + 1 < max_fields) {
    const auto at = text.find(separator);
    if (at == std::string_view::npos) break;
    fields.push_back(text.substr(0, at));
    text.remove_prefix(at + 1);
  }
  fields.push_back(text);
  return fields;
}

std::optional<std::string_view> bracketed_inside(std::string_view text, std::string_view open) {
  // The opening marker never ends in "]", so the two cannot overlap.
  if (!text.starts_with(open) || !text.ends_with(']') || text.size() <= open.size()) return std::nullopt;
  return text.substr(open.size(), text.size() - open.size() - 1);
}

}  // namespace tavik::body_markers
