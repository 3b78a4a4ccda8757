#pragma once
// The media service's upload calls. Each is one request to "https://" + the
// media host + its path, with the bearer token and the device header of the
// shared client; with no token it fails with NotLoggedIn and sends nothing.
// A 2xx answer decodes into its record; any other status is Http with the
// answer's text; a failed send or read is Request; an answer that does not
// decode is Parse. Nothing here retries or checks what an answer means: the
// upload pipeline (src/ui/media_upload/upload/) does. Main thread only.

#include <expected>
#include <string>
#include <string_view>

#include "src/ui/chat_messages_api/media_client/proto/media_records.pb.h"
#include "src/ui/media_upload/upload_error.h"
#include "veltra/task.h"

namespace tavik::media_client {

using MediaClientError = media_upload::UploadError;

template <typename Record>
using MediaResult = std::expected<Record, MediaClientError>;

// "https://" + the media host + `path`.
std::string media_api_url(std::string_view path);

// "image" 1, "video" 2, "file" 3, anything else 0.
MediaKind media_kind_of(std::string_view kind);

// POST /v1/media/presign.
veltra::Task<MediaResult<PresignResponse>> presign(PresignRequest request);
// POST /v1/media/register.
veltra::Task<MediaResult<RegisterResponse>> register_upload(RegisterRequest request);
// POST /v1/media/presign-multipart.
veltra::Task<MediaResult<PresignMultipartResponse>> presign_multipart(PresignMultipartRequest request);
// GET /v1/media/multipart-status?session_token=<token, URI-component encoded>.
veltra::Task<MediaResult<MultipartStatusResponse>> multipart_status(std::string session_token);
// POST /v1/media/finish-multipart; the answer is a RegisterResponse.
veltra::Task<MediaResult<RegisterResponse>> finish_multipart(std::string session_token);

}  // namespace tavik::media_client
