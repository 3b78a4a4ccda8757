#pragma once
// Whether an attachment is a picture or a video, from its MIME type and its
// file name.

#include <string_view>

namespace tavik::media {

// The MIME type begins with "image/" (case-sensitive), or the name, ASCII
// letters lower-cased, ends in .png .jpg .jpeg .gif .webp .svg .bmp .heic
// .heif or .avif.
bool is_image_attachment(std::string_view mime, std::string_view name);

// The MIME type begins with "video/", or the name ends in .mp4 .webm .mov
// .m4v .avi .mkv or .ogv.
bool is_video_file_name(std::string_view mime, std::string_view name);

}  // namespace tavik::media
