/*
 * Walks a body from left to right, lifting each well-formed file marker out as an attachment and
 * copying the rest into the caption. One helper judges a single marker, and the scan acts on its
 * verdict. The picture-or-video test runs the same scan and puts the resulting attachments to the
 * media classifiers.
 */
#include "src/ui/body_markers/file_markers.h"

#include <optional>

#include "src/media/media_classification.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/marker_fields.h"

namespace tavik::body_markers {

namespace {

constexpr std::string_view kFileOpen = "[file:";

std::optional<FileAttachment> parse_file_marker(std::string_view marker) {
  auto inside = bracketed_inside(models::trim_white_space(marker), kFileOpen);
  if (!inside) return std::nullopt;
  // The fourth field takes any further "|", so "...|p|x|y" gives name "p" and fourth "x|y". An
  // empty fourth still counts as a field.
  const auto fields = split_fields(*inside, '|', 4);
  if (fields.size() != 4) return std::nullopt;
  if (!fields[0].starts_with("http") && !fields[0].starts_with("data:")) return std::nullopt;
  return FileAttachment{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                        std::string(fields[3])};
}

}  // namespace

MessageParts parse_message_markers(std::string_view text) {
  MessageParts parts;
  std::string remaining;
  std::size_t pos = 0;
  for (;;) {
    const auto open = text.find(kFileOpen, pos);
    // A marker ends at the first "]" after its opening, so no field can hold one. With no opening
    // or no "]" left, the tail from pos is copied whole and the scan ends.
    const auto close = open == std::string_view::npos ? open : text.find(']', open + kFileOpen.size());
    if (close == std::string_view::npos) {
      remaining.append(text.substr(pos));
      break;
    }
    const std::string_view marker = text.substr(open, close + 1 - open);
    if (auto attachment = parse_file_marker(marker)) {
      parts.attachments.push_back(std::move(*attachment));
      // Blanks on both sides of the marker survive, so "look [file:...] here" leaves two spaces
      // between the words.
      remaining.append(text.substr(pos, open - pos));
    } else {
      remaining.append(text.substr(pos, close + 1 - pos));
    }
    pos = close + 1;
  }
  parts.text = std::string(models::trim_white_space(remaining));
  return parts;
}

bool mentions_me(std::string_view body) {
  if (body.find(kFileOpen) == std::string_view::npos) return false;
  for (const FileAttachment& a : parse_message_markers(body).attachments) {
    if (media::is_image_attachment(a.mime, a.name) || media::is_video_file_name(a.mime, a.name)) return true;
  }
  return false;
}

}  // namespace tavik::body_markers
