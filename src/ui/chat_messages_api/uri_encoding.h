#pragma once
// Encodings of values placed in request URLs.
//
// Path parameters go through format_path, never by concatenation: a value
// that would change the request target is refused before anything is sent.

#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavik::api {

// Percent-encoding of a query value over its UTF-8 bytes: A-Z, a-z, 0-9 and
// - _ . ! ~ * ' ( ) stay; every other byte becomes "%" and two upper-case
// hexadecimal digits ("a b/c" -> "a%20b%2Fc").
std::string encode_uri_component(std::string_view value);

// A query string from name and value pairs in form encoding (space as "+";
// A-Z, a-z, 0-9 and * - . _ kept), with its leading "?"; empty for no pairs.
std::string form_query(const std::vector<std::pair<std::string, std::string>>& pairs);

struct PathRefusal {
  std::string reason;
};

// Fills each "{}" of `pattern` with the next parameter, percent-encoded.
// Refuses a parameter that is empty, "." or "..", or holds "/", "\", "?",
// "#", ".." or a control character, and a count that does not match.
std::expected<std::string, PathRefusal> format_path(std::string_view pattern,
                                                    std::initializer_list<std::string_view> params);

// Whether a request URL keeps to its intended target: no control character,
// space, backslash or "#" anywhere, and no "." or ".." segment in its path.
bool is_plain_request_target(std::string_view url);

}  // namespace tavik::api
