#pragma once
// The Content-Range header of a 206 answer, read the lenient way the
// resumable download needs. Pure.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tavik::resumable_download {

struct ContentRange {
  std::uint64_t start = 0;
  std::uint64_t total = 0;  // 0: unknown ("*" or unreadable)
};

// Trimmed; a leading "bytes" and the white space after it dropped; split
// once at "/" into the range and the total, the range once at "-"; its first
// piece, trimmed, is the start. None when the "/" is missing or the start
// does not read as an unsigned 64-bit number.
std::optional<ContentRange> parse_content_range(std::string_view header);

}  // namespace tavik::resumable_download
