#pragma once
// Where the bytes of a queued media message wait, and how they are uploaded.
// The staged records live in the web engine's databases ("app-chat-outbox-
// media", keyed by client nonce, and the attachment staging store) and the
// upload belongs to the media upload; both reach the send path through this
// backend, which the wiring root installs (the page's: outbox_media_page.h).
// Without `read_staged` and `upload` a drain leaves pending media entries
// untouched. Main thread only.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

#include "src/ui/local_store/proto/outbox.pb.h"
#include "veltra/task.h"

namespace tavik::api {

// A staged record as the page answers for it.
struct StagedMedia {
  std::string mime;
  std::string name;
  std::int64_t size = 0;
  // Empty for a staged attachment.
  std::string data_url;
  std::optional<std::string> multipart_session_token;
  // The bytes wait in the attachment staging store under the nonce and stay
  // in the page: the upload prepares them there.
  bool staged_attachment = false;
};

struct MediaUploadRequest {
  std::string nonce;
  StagedMedia media;
  bool compress = false;
  bool voice = false;
  // A multipart session to resume.
  std::optional<std::string> resume_token;
};

// Where the media service says the blob now lives.
struct UploadedBlob {
  std::string address;
  std::string content_hash;
};

struct OutboxMediaBackend {
  // The staged record of a nonce, looked up in the attachment staging store
  // first (described, its bytes left in the page), then in the outbox media
  // database (as a data URL); none when there is none (or the page failed
  // to answer).
  std::function<veltra::Task<std::optional<StagedMedia>>(std::string nonce)> read_staged;
  // Forgets the staged record of a nonce; errors are ignored.
  std::function<veltra::Task<void>(std::string nonce)> delete_outbox_media;
  // Forgets a staged attachment of the attachment staging store.
  std::function<veltra::Task<void>(std::string id)> delete_attach_raw;
  // Writes a multipart session token into the staged record.
  std::function<veltra::Task<bool>(std::string nonce, std::string token)> store_resume_token;
  // Prepares and uploads the bytes. `on_session_token` receives a multipart
  // session token as soon as one is known. The error is the upload's text
  // ("{stage}_http_{status}", "blob_missing", ...).
  std::function<veltra::Task<std::expected<UploadedBlob, std::string>>(
      MediaUploadRequest request, std::function<void(std::string)> on_session_token)>
      upload;
};

void install_outbox_media_backend(OutboxMediaBackend backend);
// The installed backend, or none.
const OutboxMediaBackend* outbox_media_backend();

// Deletes the staged bytes of an entry that will never be sent, from both
// the attachment staging store and the outbox media database: a voice note
// or a file sent as it is waits in the staging store as well.
veltra::Task<void> delete_staged_bytes(store::OutboxEntry entry);

namespace testing {
void reset_outbox_media_backend();
}  // namespace testing

}  // namespace tavik::api
