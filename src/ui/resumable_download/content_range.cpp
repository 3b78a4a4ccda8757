/*
 * Reads the start and total from a Content-Range value by cutting it at the slash and the dash;
 * the range's end is never looked at.
 */
#include "src/ui/resumable_download/content_range.h"

#include <charconv>

#include "src/models/white_space.h"

namespace tavik::resumable_download {

namespace {

// The whole text must be digits that fit: "5x", "-5", an empty text and 18446744073709551616 all
// give none.
std::optional<std::uint64_t> parse_u64(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<ContentRange> parse_content_range(std::string_view header) {
  std::string_view rest = models::trim_white_space(header);
  if (rest.starts_with("bytes")) rest = models::trim_white_space(rest.substr(5));
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos) return std::nullopt;
  const std::string_view range = rest.substr(0, slash);
  const std::string_view total = rest.substr(slash + 1);
  // Without a dash the whole range is the start, so "5/10" gives 5. In "-5/10" the piece before
  // the dash is empty, so there is no start and the result is none.
  const auto start = parse_u64(models::trim_white_space(range.substr(0, range.find('-'))));
  if (!start) return std::nullopt;
  return ContentRange{*start, parse_u64(models::trim_white_space(total)).value_or(0)};
}

}  // namespace tavik::resumable_download
