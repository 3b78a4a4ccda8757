#pragma once
// The upload of one prepared object into the media service. The bytes stay
// in the page, in the slot of their preparation's token (upload_prepare.js
// parks the object there), and the page PUTs them, a part at a time straight
// from the object, to the service's relay URLs; the native side asks
// for the upload slot, checks every answer strictly, tells the page where to
// PUT and confirms the upload:
//
//   single part (no resume token, at most kSinglePartLimit bytes):
//     presign -> deduplicated: done | PUT script -> register
//   multipart (larger, or any upload with a resume token):
//     [multipart-status of the token] -> presign-multipart (unless resumed)
//     -> parts script (landed parts skipped) -> finish-multipart
//     a parts script failing "expired" starts afresh, at most twice
//
// Every exit before a transfer script took the bytes runs the discard
// script first, so on return the slot is empty whatever happened. Failure
// texts are fixed (see the .cpp); a failure of a multipart upload carries
// its session token for the caller to resume with. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/ui/chat_messages_api/media_client/proto/media_records.pb.h"
#include "src/ui/media_upload/upload/upload_records.h"
#include "veltra/task.h"
#include "veltra/vdom/document.h"

namespace tavik::media_upload {

// The largest object sent in one PUT (25 MiB, inclusive).
inline constexpr std::uint64_t kSinglePartLimit = 25ull * 1024 * 1024;
// The part size a resumed session is taken to have (100 MiB).
inline constexpr std::int64_t kResumedPartBytes = 100ll * 1024 * 1024;
// Fresh sessions after an expired one, per upload.
inline constexpr int kMaxFreshStarts = 2;

// Uploads the bytes parked under `slot_token`; the slot is empty afterwards.
veltra::Task<UploadResult> upload_media_bytes(PreparedUpload prepared,
                                              std::optional<std::string> resume_token,
                                              std::string slot_token);

// Empties the slot of `slot_token`; the page's answer is not read.
veltra::Task<void> discard_pending_upload_bytes(std::string slot_token);

// The page scripts, each the transfer functions and one call with its values
// JSON-quoted (a value that cannot be quoted becomes "").
std::string single_put_script(std::string_view slot_token, std::string_view put_url,
                              std::string_view content_type);
std::string parts_script(std::string_view slot_token, std::int64_t part_bytes, std::string_view part_url_base,
                         const std::vector<std::uint32_t>& landed);
std::string discard_script(std::string_view slot_token);

// A transfer script's one answer: "ok"; "ERR:" and why fails with why;
// any other text "put_eval_unexpected_response: " and the text; a broken
// channel "eval_channel_closed: " and its error.
std::expected<void, std::string> read_transfer_reply(const veltra::EvalResult<nlohmann::json>& reply);

// Whether the parts a status call listed can belong to an object of
// `byte_size` bytes in parts of `part_bytes`: each number within the
// object's parts and each size the size that part has.
bool landed_parts_fit(const media_client::MultipartStatusResponse& status, std::uint64_t byte_size,
                      std::int64_t part_bytes);

}  // namespace tavik::media_upload
