#pragma once
// The one parse of JSON that comes from outside: the page, a server, a file.
// Every text is refused before any value is built when it nests arrays and
// objects deeper than `kMaxJsonDepth`: copies, comparisons and dump() of a
// value recurse once per level, so a deep text would end the program there.
// The strict form also refuses an object naming one member twice; nlohmann
// keeps the last occurrence silently, which would let a doubled member slip
// past a reader that must reject it. It reads in one pass, linear in the
// text: each member name is checked where it joins its object, so a list of
// a hundred thousand records costs about what the plain parse does.
//
// A document too large to hold as a tree is walked with the pull reader of
// json_stream.h instead, under the same depth bound.

#include <cstddef>
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace tavik::models {

// Far deeper than any record we read, far below what the stack allows.
inline constexpr std::size_t kMaxJsonDepth = 128;

// The value of the whole text, or why it is no JSON: a syntax error or
// nesting deeper than `kMaxJsonDepth`. A member given twice keeps its last value.
std::expected<nlohmann::json, std::string> parse_json_bounded(std::string_view text);

// As `parse_json_bounded`, and an object at any depth with a member given
// twice is refused too (named in the message).
std::expected<nlohmann::json, std::string> parse_json_strict(std::string_view text);

// `parse_json_bounded` for readers that test `is_discarded()`: a refusal
// reads as a discarded value, and a too deep text is logged with `what` (say
// "the answer of GET /presence").
nlohmann::json parse_json_or_discarded(std::string_view text, std::string_view what);

}  // namespace tavik::models
