#pragma once
// The outbox's uploader (OutboxMediaBackend::upload, installed by the wiring
// root): a queued attachment's bytes, staged in the attachment staging store
// or held as a data URL, are prepared and uploaded. A failure that leaves a
// multipart session behind hands its token to `on_session_token`, so the
// next attempt resumes it. Main thread only.

#include <expected>
#include <functional>
#include <string>

#include "src/ui/chat_messages_api/outbox_media.h"
#include "veltra/task.h"

namespace tavik::media_upload {

veltra::Task<std::expected<api::UploadedBlob, std::string>> upload_outbox_media(
    api::MediaUploadRequest request, std::function<void(std::string)> on_session_token);

}  // namespace tavik::media_upload
