#include "src/ui/media_upload/upload/outbox_upload.h"

#include <utility>

#include "src/ui/media_upload/upload/upload_preparation.h"

namespace tavik::media_upload {

veltra::Task<std::expected<api::UploadedBlob, std::string>> upload_outbox_media(
    api::MediaUploadRequest request, std::function<void(std::string)> on_session_token) {
  UploadResult uploaded;
  const bool staged_file = request.media.staged_attachment;
  if (staged_file) {
    // A voice note goes as recorded.
    uploaded = co_await prepare_upload_bytes(request.nonce, request.compress && !request.voice,
                                             std::move(request.resume_token));
  } else {
    uploaded =
        co_await prepare_data_url_upload(std::move(request.media.data_url), std::move(request.resume_token));
  }
  if (!uploaded) {
    if (uploaded.error().multipart_session_token && on_session_token) {
      on_session_token(*uploaded.error().multipart_session_token);
    }
    co_return std::unexpected(std::move(uploaded.error().message));
  }
  if (!staged_file) {
    // The message now carries the address; the queued copy is not needed again.
    if (const api::OutboxMediaBackend* backend = api::outbox_media_backend();
        backend && backend->delete_outbox_media) {
      auto remove = backend->delete_outbox_media;
      co_await remove(request.nonce);
    }
  }
  co_return api::UploadedBlob{uploaded->url, uploaded->content_hash};
}

}  // namespace tavik::media_upload
