/*
 * Splits a voice marker at its first bar into an address and a Base64 transcript. voice_note reads
 * the address itself and calls parse_base64_marker on the same body for the rest, so an unreadable
 * transcript still gives a note, just without text.
 */
#include "src/ui/body_markers/voice_marker.h"

#include "src/models/base64.h"
#include "src/models/utf8.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/marker_fields.h"

namespace tavik::body_markers {

std::optional<std::string> parse_base64_marker(std::string_view body) {
  auto inside = bracketed_inside(models::trim_white_space(body), "[voice:");
  if (!inside) return std::nullopt;
  const auto bar = inside->find('|');
  if (bar == std::string_view::npos) return std::nullopt;
  auto bytes = models::decode_base64_standard(inside->substr(bar + 1));
  if (!bytes || !models::is_valid_utf8(*bytes)) return std::nullopt;
  const std::string_view text = models::trim_white_space(*bytes);
  if (text.empty()) return std::nullopt;
  // Copied because the trimmed view points into the decoded bytes, which end with this function.
  return std::string(text);
}

std::optional<VoiceNote> voice_note(std::string_view body) {
  const auto inside = bracketed_inside(models::trim_white_space(body), "[voice:");
  if (!inside) return std::nullopt;
  const std::string_view address = inside->substr(0, inside->find('|'));
  // "http" covers "https" too; "[voice:v1|aGk=]" has the address "v1" and is refused.
  if (!address.starts_with("http") && !address.starts_with("data:")) return std::nullopt;
  return VoiceNote{address, parse_base64_marker(body)};
}

}  // namespace tavik::body_markers
