#pragma once
// Field splitting shared by the marker parsers.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace tavik::body_markers {

// Splits at the first (max_fields - 1) separators, so there are at most
// max_fields fields and the last one keeps any further separators. The
// fields are views into the text.
std::vector<std::string_view> split_fields(std::string_view text, char separator, std::size_t max_fields);

// The text between an opening marker at its start and a "]" at its end, or
// none when it has not both.
std::optional<std::string_view> bracketed_inside(std::string_view text, std::string_view open);

}  // namespace tavik::body_markers
