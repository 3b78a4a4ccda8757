#pragma once
// Preparing an object for upload in the page, then uploading it. The page
// reads the object from its source (a staged file of the attachment staging
// store, or a data URL), checks it against the 500 MB cap, compresses photos
// (the media service's normalisation, WebP) and over-cap videos (a real-time
// re-encode), hashes it a chunk at a time and parks it (the engine's file
// object, not its bytes) in a slot of its own under a token of this
// preparation; it answers with a JSON PreparedUpload, and upload_media_bytes
// moves the bytes. Uploads may run at once: each has its own slot. The
// native side never holds the bytes. Main thread only.
//
// A staged file has one preparation at a time: a request for an id whose
// preparation still runs (say one a caller gave up on after the 120 s wait,
// as a long video's re-encode outlasts it) waits for it and takes its
// answer instead of starting another. The page's "progress" messages
// restart the wait.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/media_upload/upload/upload_records.h"
#include "veltra/task.h"

namespace tavik::media_upload {

// How long a staged file's preparation may go without an answer or a sign
// of progress.
inline constexpr std::chrono::seconds kPreparationWait{120};

// The page functions every preparation script carries: the two constants
// (the current access token and the media API's base, JSON-quoted) and the
// pipeline. Built on every call, because the token changes.
std::string shared_pipeline_js();

// The staged-file preparation script: the staging prelude, the pipeline and
// the call that reads {"id", "compress"} from the channel. `slot_token`
// names the slot its bytes go into.
std::string staged_file_preparation_script(std::string_view slot_token);
// The data-URL preparation script, which reads the data URL as one text.
std::string data_url_preparation_script(std::string_view slot_token);

// The failure of a preparation while an inspection refuses writes.
inline constexpr std::string_view kRefusedWhileInspecting = "refused while inspecting";

// Prepares the staged file `id` and uploads it; the staged file is deleted
// only after the upload succeeded. Failures of its own: kRefusedWhileInspecting
// (no script runs: the page would send the photo out itself),
// "upload_eval_timeout"
// (no answer nor progress for kPreparationWait; the page is not stopped),
// "eval_channel_closed: " and the error, and those of upload_prepared_media.
veltra::Task<UploadResult> prepare_upload_bytes(std::string id, bool compress,
                                                std::optional<std::string> resume_token);

// Prepares bytes held as a data URL (taken as they are: no cap, no
// compression) and uploads them.
veltra::Task<UploadResult> prepare_data_url_upload(std::string data_url,
                                                   std::optional<std::string> resume_token);

// Reads one preparation answer and uploads the bytes parked under
// `slot_token`: "" fails with "cancelled", "ERR:" and why with why, an
// unreadable description with "response_parse_failed: " and why. None of
// these carries a resume token.
veltra::Task<UploadResult> upload_prepared_media(std::string answer, std::optional<std::string> resume_token,
                                                 std::string slot_token);

}  // namespace tavik::media_upload
