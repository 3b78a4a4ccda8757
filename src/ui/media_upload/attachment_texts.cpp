/*
 * Words an attachment's size and kind, choosing by byte thresholds and by the type's prefix.
 */
#include "src/ui/media_upload/attachment_texts.h"

#include <fmt/format.h>

#include "src/models/white_space.h"

namespace tavik::media_upload {

std::string byte_size_text(std::int64_t bytes) {
  if (bytes < 0) bytes = 0;
  if (bytes < 1024) return fmt::format("{} B", bytes);
  // The unit is chosen before rounding: 1,536 bytes give "1.5 KB", and 1,048,575 give "1024.0 KB",
  // not "1.0 MB".
  if (bytes < 1024 * 1024) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
  return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
}

std::string_view attachment_kind_word(std::string_view mime) {
  if (mime.starts_with("image/")) return "Photo";
  if (mime.starts_with("video/")) return "Video";
  return "File";
}

std::string attachment_kind_label(std::string_view name, std::string_view mime) {
  // Trimmed for the test alone; a name that counts is returned with its spaces.
  if (models::trim_white_space(name).empty()) return std::string(attachment_kind_word(mime));
  return std::string(name);
}

}  // namespace tavik::media_upload
