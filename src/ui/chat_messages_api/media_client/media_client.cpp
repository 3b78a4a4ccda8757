/*
 * Makes the media service's upload calls. The public functions only build a request; media_call
 * sends it and sorts the result into the decoded record or one upload error. It tests the layers
 * from the outside in: whether the call could be sent, whether an answer came back, whether its
 * status is a success, and whether its body decodes. Each test relies on the one before it.
 */
#include "src/ui/chat_messages_api/media_client/media_client.h"

#include <fmt/format.h>

#include <utility>

#include "src/ui/chat_messages_api/request_pipeline.h"
#include "src/ui/chat_messages_api/service_urls.h"
#include "src/ui/chat_messages_api/uri_encoding.h"

namespace tavik::media_client {

namespace {

using api::ApiCall;
using api::ApiError;
using api::HttpMethod;

// Sends the call and reads its answer as `Record`. The media calls keep
// their 403 to themselves (the upload limit), so the response gate is not
// asked.
template <typename Record>
veltra::Task<MediaResult<Record>> media_call(ApiCall call) {
  auto outcome = co_await api::send_authorized_outcome(std::move(call), api::ObserveSend::No);
  if (!outcome) {
    if (outcome.error().kind == ApiError::Kind::SignedOut)
      co_return std::unexpected(media_upload::UploadNotSignedIn{});
    // Refused before sending (a URL outside the service hosts).
    co_return std::unexpected(media_upload::UploadRequestFailed{outcome.error().text});
  }
  // The outer result held, so the call was allowed to go out; the inner one fails when the
  // transport gave no answer.
  if (!*outcome) co_return std::unexpected(media_upload::UploadRequestFailed{outcome->error().message});
  api::HttpResponse& response = **outcome;
  if (!response.is_success()) {
    // The body travels with the status, so the caller can tell one 403 from another by its text.
    co_return std::unexpected(media_upload::UploadHttpError{response.status, std::move(response.body)});
  }
  Record record;
  // Parsing also accepts a body that lacks fields, even an empty one if the record requires none,
  // so callers must check the fields they need.
  if (!record.ParseFromString(response.body)) {
    co_return std::unexpected(media_upload::UploadParseFailed{
        fmt::format("failed to decode {} ({} bytes)", record.GetTypeName(), response.body.size())});
  }
  co_return record;
}

ApiCall post(std::string_view path, const google::protobuf::MessageLite& record) {
  return api::protobuf_call(HttpMethod::Post, media_api_url(path), record);
}

}  // namespace

// Nothing is put between host and path, so path must start with a slash.
std::string media_api_url(std::string_view path) { return api::media_base_url().append(path); }

// The match is exact and case-sensitive: "Image" gives MEDIA_KIND_UNSPECIFIED, which is returned
// as a value and not as an error.
MediaKind media_kind_of(std::string_view kind) {
  if (kind == "image") return MEDIA_KIND_IMAGE;
  if (kind == "video") return MEDIA_KIND_VIDEO;
  if (kind == "file") return MEDIA_KIND_FILE;
  return MEDIA_KIND_UNSPECIFIED;
}

// Like the other wrappers this is no coroutine: media_call takes the ApiCall by value, so its
// frame owns the call after the wrapper has returned.
veltra::Task<MediaResult<PresignResponse>> presign(PresignRequest request) {
  return media_call<PresignResponse>(post("/v1/media/presign", request));
}

veltra::Task<MediaResult<RegisterResponse>> register_upload(RegisterRequest request) {
  return media_call<RegisterResponse>(post("/v1/media/register", request));
}

veltra::Task<MediaResult<PresignMultipartResponse>> presign_multipart(PresignMultipartRequest request) {
  return media_call<PresignMultipartResponse>(post("/v1/media/presign-multipart", request));
}

// Encoding keeps the token a single query value: a token "a&b" goes out as "a%26b" and does not
// start a second parameter.
veltra::Task<MediaResult<MultipartStatusResponse>> multipart_status(std::string session_token) {
  return media_call<MultipartStatusResponse>(api::get_call(
      media_api_url("/v1/media/multipart-status?session_token=" + api::encode_uri_component(session_token))));
}

veltra::Task<MediaResult<RegisterResponse>> finish_multipart(std::string session_token) {
  FinishMultipartRequest request;
  request.set_session_token(std::move(session_token));
  return media_call<RegisterResponse>(post("/v1/media/finish-multipart", request));
}

}  // namespace tavik::media_client
