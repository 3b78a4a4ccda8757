#pragma once
// What one upload works on and gives back: the page's description of the
// prepared bytes, the uploaded object, and why an upload failed.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace tavik::media_upload {

// The page's description of the bytes it parked for upload.
struct PreparedUpload {
  std::string content_hash;  // SHA-256, 64 lower-case hex digits
  std::string mime;
  std::uint64_t byte_size = 0;
  std::string kind;  // "image", "video" or "file"
  bool operator==(const PreparedUpload&) const = default;
};

struct UploadedMedia {
  std::string url;  // the canonical immutable URL
  std::string content_hash;
  bool operator==(const UploadedMedia&) const = default;
};

struct UploadFailure {
  std::string message;
  // The multipart session that was under way, for the caller to resume.
  std::optional<std::string> multipart_session_token;
  bool operator==(const UploadFailure&) const = default;
};

using UploadResult = std::expected<UploadedMedia, UploadFailure>;

// The page's JSON description, read strictly: all four members present
// with their types, `content_hash` 64 lower-case hex digits, `byte_size` a
// whole number from 0 to 2^53 - 1; other members are ignored. The error
// says which member is wrong.
std::expected<PreparedUpload, std::string> read_prepared_upload(std::string_view json);

}  // namespace tavik::media_upload
