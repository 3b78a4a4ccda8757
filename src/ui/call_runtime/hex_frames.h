#pragma once
// Frame bytes as the page and the native side hand them over: the channel
// between them carries texts, and protobuf bytes are not valid UTF-8. Pure
// functions; any thread.

#include <string>
#include <string_view>

namespace tavik::call_runtime {

// Two lower-case hexadecimal digits per byte.
std::string encode_frame_hex(std::string_view bytes);
// The same, appended to `out`.
void append_frame_hex(std::string& out, std::string_view bytes);

// Character pairs from the start, either case; a pair holding a character
// that is not a hexadecimal digit is skipped, and a last single character is
// ignored ("zz0a1" gives the one byte 0x0A).
std::string decode_frame_hex(std::string_view digits);

}  // namespace tavik::call_runtime
