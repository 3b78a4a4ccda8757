#pragma once
// How one step of a media upload failed.

#include <cstdint>
#include <string>
#include <variant>

namespace tavik::media_upload {

struct UploadNotSignedIn {
  bool operator==(const UploadNotSignedIn&) const = default;
};
// The service answered outside 200 to 299.
struct UploadHttpError {
  std::uint16_t status = 0;
  std::string body;
  bool operator==(const UploadHttpError&) const = default;
};
// The request could not be sent or completed.
struct UploadRequestFailed {
  std::string message;
  bool operator==(const UploadRequestFailed&) const = default;
};
// The answer could not be read.
struct UploadParseFailed {
  std::string message;
  bool operator==(const UploadParseFailed&) const = default;
};

using UploadError = std::variant<UploadNotSignedIn, UploadHttpError, UploadRequestFailed, UploadParseFailed>;

}  // namespace tavik::media_upload
