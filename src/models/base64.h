#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding).

#include <optional>
#include <string>
#include <string_view>

namespace tavik::models {

// The decoded bytes, or none unless the text is canonical standard Base64:
// a length that is a multiple of 4, padding only at the end and only as
// needed, and zero bits where the last character holds fewer than 6.
std::optional<std::string> decode_base64_standard(std::string_view text);

// `bytes` in canonical standard Base64, padded.
std::string encode_base64_standard(std::string_view bytes);

}  // namespace tavik::models
