#pragma once
// Voice notes: "[voice:" url "]", or "[voice:" url "|" text "]" where the
// text (a transcript) is standard Base64 with padding of UTF-8.

#include <optional>
#include <string>
#include <string_view>

namespace tavik::body_markers {

// The transcript of a voice marker, trimmed; none when the body is no voice
// marker, carries no text, or the text does not decode to non-blank UTF-8.
std::optional<std::string> parse_base64_marker(std::string_view body);

// A voice note that can be played: "[voice:" address ["|" transcript] "]"
// (the body trimmed) with an address that starts "http" or "data:".
struct VoiceNote {
  std::string_view address;               // a view into the body
  std::optional<std::string> transcript;  // decoded, non-blank
};
std::optional<VoiceNote> voice_note(std::string_view body);

}  // namespace tavik::body_markers
