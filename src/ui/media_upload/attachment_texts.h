#pragma once
// The texts a picked or sent attachment shows beside its bytes: its size and,
// for a file without a name, the word for its kind. Pure text.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::media_upload {

// "1023 B" up to 1023 bytes, "1.0 KB" up to 1,048,575, else "1.0 MB"; a
// negative size counts as 0.
std::string byte_size_text(std::int64_t bytes);

// "Photo" for an "image/" type, "Video" for a "video/" one, else "File".
std::string_view attachment_kind_word(std::string_view mime);

// The name, or when it is blank the word for the type.
std::string attachment_kind_label(std::string_view name, std::string_view mime);

}  // namespace tavik::media_upload
