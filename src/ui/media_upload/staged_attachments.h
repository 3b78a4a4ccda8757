#pragma once
// Files the user picks for sending are staged in the page: each file, as the
// web engine's own file object, waits in the attachment staging store
// ("app-chat-attach-raw", store "raw") under a fresh id until its upload
// reads it back, also after a restart; the native side only gets a
// description of each. Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "veltra/task.h"
#include "veltra/vdom/document.h"

namespace tavik::media_upload {

// One staged file, as the page described it.
struct PendingAttachment {
  std::string id;  // 32 lower-case hex digits
  std::string mime;
  std::string file_name;  // "" when the file has no name
  std::uint64_t byte_size = 0;
  std::optional<std::string> preview_url;
  bool operator==(const PendingAttachment&) const = default;
};

// The staged files in order, or a failure text ("cancelled" when nothing was picked).
using StagedFiles = std::expected<std::vector<PendingAttachment>, std::string>;

// Stages the files already chosen in the page's file input of that element
// id, and clears the input's value (so choosing the same file again is a
// change). "cancelled" when there is no such input or it holds no files.
// The input's own attributes decide how many files and which types; an
// input the runtime renders must carry `data-veltra-page-files`, so that
// the web engine's chooser fills it with the files themselves.
veltra::Task<StagedFiles> stage_picked_image(std::string input_id);

// Opens the web engine's file chooser for one or more files (`accept`
// filters as an input's accept attribute does; "" for any file) and stages
// what the user picked; "cancelled" when the chooser was closed.
veltra::Task<StagedFiles> stage_picked_files(std::string accept);

// Failure texts besides "cancelled" and the page's own reason: the channel
// broke ("eval_channel_closed: " and the error), or the page's list could
// not be read ("response_parse_failed: " and why).
//
// The staging answer as the page sent it: "" is "cancelled", "ERR:" and a
// reason fails with the reason, anything else is read as the list.
StagedFiles staged_files_from_answer(const veltra::EvalResult<nlohmann::json>& answer);

// The page's JSON list of descriptions. Each needs `id` (32 lower-case hex
// digits), `mime` and `byte_size` (a whole number from 0 to 2^53 - 1); a
// missing `file_name` reads as "", a missing or null `preview_url` (or one
// that is no "blob:" URL) as none; other members are ignored.
std::expected<std::vector<PendingAttachment>, std::string> read_pending_attachments(std::string_view json);

}  // namespace tavik::media_upload
