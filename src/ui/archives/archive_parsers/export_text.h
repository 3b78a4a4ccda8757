#pragma once
// What the plain-text export readers share: the text without its byte-order
// mark, its lines, and the left-to-right marks phones put around names and
// dates.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace tavik::archives {

// U+200E LEFT-TO-RIGHT MARK and U+FEFF, the byte-order mark, in UTF-8.
inline constexpr std::string_view kLrm = "\xE2\x80\x8E";
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The text without one leading byte-order mark.
std::string_view without_byte_order_mark(std::string_view text);

// Calls `each(line)` for every line of the text: cut at "\n", every trailing
// "\r" removed. Empty lines are passed too; the readers decide. An `each`
// that returns a bool stops the walk by returning false.
template <typename Each>
void for_each_line(std::string_view text, Each&& each) {
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
    const char* line_end = nl ? nl : end;
    std::string_view line(p, static_cast<std::size_t>(line_end - p));
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if constexpr (std::is_same_v<decltype(each(line)), bool>) {
      if (!each(line)) return;
    } else {
      each(line);
    }
    p = nl ? nl + 1 : end;
  }
}

// The text without its leading left-to-right marks.
std::string_view without_leading_lrm(std::string_view text);
// The text with every left-to-right mark removed.
std::string strip_lrm(std::string_view text);

}  // namespace tavik::archives
