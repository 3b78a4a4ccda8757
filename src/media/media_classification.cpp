/*
 * Sorts attachments by two tests joined with "or": a MIME prefix, then a file-name suffix. Both
 * predicates share one suffix matcher and differ only in prefix and table, so they do not exclude
 * each other: "image/png" with the name "a.mp4" satisfies both.
 */
#include "src/media/media_classification.h"

#include <array>
#include <string>

namespace tavik::media {

namespace {

// Entries must be lower case and keep their dot: only the name is folded before the comparison.
constexpr std::array<std::string_view, 10> kPictureSuffixes = {".png", ".jpg", ".jpeg", ".gif",  ".webp",
                                                               ".svg", ".bmp", ".heic", ".heif", ".avif"};
constexpr std::array<std::string_view, 7> kVideoSuffixes = {".mp4", ".webm", ".mov", ".m4v",
                                                            ".avi", ".mkv",  ".ogv"};

template <std::size_t N>
bool name_ends_with_any(std::string_view name, const std::array<std::string_view, N>& suffixes) {
  std::string lower(name);
  // Folding by hand keeps the result independent of the locale; bytes outside A to Z, UTF-8
  // included, pass unchanged.
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  for (std::string_view suffix : suffixes) {
    if (std::string_view(lower).ends_with(suffix)) return true;
  }
  return false;
}

}  // namespace

bool is_image_attachment(std::string_view mime, std::string_view name) {
  return mime.starts_with("image/") || name_ends_with_any(name, kPictureSuffixes);
}

bool is_video_file_name(std::string_view mime, std::string_view name) {
  return mime.starts_with("video/") || name_ends_with_any(name, kVideoSuffixes);
}

}  // namespace tavik::media
