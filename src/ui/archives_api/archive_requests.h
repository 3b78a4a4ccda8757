#pragma once
// The cloud archive store of the chat API: upload an archive, fetch one back,
// delete one. Each request sends the bearer token and reports why it failed
// as an ArchiveApiError, whose text the archive screens show. Nothing here
// writes the store; the archive tasks (archive_cloud) apply the answers.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "src/ui/archives/archive_records.h"
#include "src/ui/chat_messages_api/http_exchange.h"
#include "veltra/task.h"

namespace tavik::archives_api {

struct ArchiveApiError {
  enum class Kind {
    SignedOut,        // no session: nothing was sent
    Network,          // not sent or no answer; `text` is the transport's reason
    InvalidResponse,  // a 2xx whose body does not decode; `text` says why
    Http,             // any other status; `text` is the answer (UTF-8 repaired)
  };
  Kind kind = Kind::Network;
  std::uint16_t status = 0;  // Http only
  std::string text;
  bool operator==(const ArchiveApiError&) const = default;

  // "Sign in required.", "Network error: {}", "Server response invalid: {}",
  // "HTTP {}: {}", or "HTTP {}" when the answer was empty.
  std::string message() const;
};

// What an upload sends besides the archive itself.
struct ArchiveUpload {
  std::string source;        // key word of the source
  std::string display_name;  // the chat's title
  std::uint32_t participant_count = 0;
  std::uint32_t message_count = 0;
  std::string archive_json;  // the whole chat in its JSON form
};

// Whether an error is the service's refusal of an upload for its size
// (status 413): the client sets no limit of its own.
bool is_too_large(const ArchiveApiError& error);

// Whether the service answered that it keeps no such archive (404): deleted,
// here or on another device.
bool is_not_found(const ArchiveApiError& error);

// The upload's JSON body (see upload_cloud_archive). Pure, for the worker
// pool; fails with InvalidResponse for text that cannot be JSON.
std::expected<std::string, ArchiveApiError> upload_body(ArchiveUpload upload);

// Sends an upload body made as it is sent (archive_upload_body.h); answers
// as upload_cloud_archive. It carries the idempotency key "archive:" + the
// archive's own id, so a service that keeps keys takes a retried upload of
// one archive (the client's own re-send, or the next start's) as the same
// upload and answers the first one's descriptor; a service that refuses
// the size does so before any of the body is made.
veltra::Task<std::expected<archives::CloudArchiveMeta, ArchiveApiError>> upload_cloud_archive_stream(
    std::shared_ptr<api::BodySource> body, std::string archive_key);

// POST /v1/archives/upload with the JSON body {"source", "display_name",
// "participant_count", "message_count", "archive_json"} in that order; the
// answer is the new archive's descriptor. A 403 goes through the response gate
// first.
veltra::Task<std::expected<archives::CloudArchiveMeta, ArchiveApiError>> upload_cloud_archive(
    ArchiveUpload upload);

// GET /v1/archives/{id}: the archive's JSON text as the service keeps it
// (the caller decodes it). The id is one path segment, percent-encoded.
veltra::Task<std::expected<std::string, ArchiveApiError>> fetch_cloud_archive_json(std::string archive_id);

// The most an archive's JSON may hold as it is fetched.
inline constexpr std::uint64_t kMaxArchiveJsonBytes = std::uint64_t{1} << 30;

// GET /v1/archives/{id} into the file `partial`, continuing what it holds: a
// file of N bytes asks for the rest ("Range: bytes=N-"); a 206 from N is
// appended, a 200 replaces the file, a 416 or a 206 from elsewhere empties it
// and fails (the next try starts over). Bounded by its pace, not its length:
// it fails only when no byte has come for the shared client's 15 s, and what
// came stays in the file for the next try. `progress` runs on the main
// thread as pieces come, with the bytes the file holds and the archive's
// whole size (0 when unknown). On success the file holds the archive's JSON
// whole. A refusal is Http with its answer (a 403 through the response gate
// first); a body past kMaxArchiveJsonBytes (the file is removed) or a file
// that cannot be written is InvalidResponse.
veltra::Task<std::expected<void, ArchiveApiError>> download_cloud_archive_json(
    std::string archive_id, std::filesystem::path partial,
    std::function<void(std::uint64_t have, std::uint64_t total)> progress);

// GET /v1/archives: the descriptors of every archive the signed-in account
// keeps in the cloud, from the answer {"archives": [...]}, decoded on the
// worker pool.
veltra::Task<std::expected<std::vector<archives::CloudArchiveMeta>, ArchiveApiError>> list_cloud_archives();

// DELETE /v1/archives/{id}; any 2xx is success, its body unread.
veltra::Task<std::expected<void, ArchiveApiError>> delete_cloud_archive_request(std::string archive_id);

// "/v1/archives/" + the id with every byte but A-Z a-z 0-9 - _ . ~ escaped,
// so an id holding "/", "?" or "%" never names another path. An id of only
// dots is escaped too.
std::string archive_path(std::string_view archive_id);

}  // namespace tavik::archives_api
