/*
 * Sorts a body into one category by tests in a fixed order, where the first match wins. The
 * markers are parsed once, and the picture, video and other-file checks share the result.
 */
#include "src/ui/body_markers/media_category.h"

#include <algorithm>

#include "src/media/media_classification.h"
#include "src/models/white_space.h"
#include "src/ui/body_markers/file_markers.h"

namespace tavik::body_markers {

MessageMediaCategory message_media_category(std::string_view body) {
  const std::string_view trimmed = models::trim_white_space(body);
  if (trimmed.starts_with("[voice:") && trimmed.ends_with(']')) return MessageMediaCategory::VoiceNote;
  if (trimmed.find("[file:") != std::string_view::npos) {
    const auto attachments = parse_message_markers(trimmed).attachments;
    auto any = [&](bool (*test)(std::string_view, std::string_view)) {
      return std::ranges::any_of(attachments, [&](const FileAttachment& a) { return test(a.mime, a.name); });
    };
    // The whole list is tested for pictures before videos, so a picture listed after a video still
    // makes the body an Image.
    if (any(media::is_image_attachment)) return MessageMediaCategory::Image;
    if (any(media::is_video_file_name)) return MessageMediaCategory::Video;
    if (!attachments.empty()) return MessageMediaCategory::File;
  }
  if (trimmed.find("http://") != std::string_view::npos || trimmed.find("https://") != std::string_view::npos)
    return MessageMediaCategory::Link;
  return MessageMediaCategory::Text;
}

}  // namespace tavik::body_markers
