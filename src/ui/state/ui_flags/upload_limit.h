#pragma once
// The upload limit notice, and the code text that an upload step logs and
// reports for a failure.

#include <string>
#include <string_view>

#include "src/ui/media_upload/upload_error.h"

namespace tavik::ui_flags {

// A 403 answer whose body contains "upload_limit_reached".
bool is_upload_limit_reached(const media_upload::UploadError& error);

// "upload_limit_reached" (and the upload limit modal opens), "not_logged_in",
// "<stage>_http_<status>_<body cut to 200 bytes>" ("<stage>_http_<status>"
// for an empty body), "<stage> request failed: <text>" or
// "<stage> response parse failed: <text>". The stages are "presign",
// "register" and "presign_multipart".
std::string classify_upload_error(const media_upload::UploadError& error, std::string_view stage);

}  // namespace tavik::ui_flags
