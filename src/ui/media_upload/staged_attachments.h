#pragma once
// Files the user picked, staged in the page's attachment staging store
// ("app-chat-attach-raw", store "raw") under fresh ids: the native side
// keeps only their descriptions, and the upload reads the bytes back by id.
// Main thread only.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "veltra/task.h"

namespace tavik::media_upload {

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

// Stages the files chosen in the page's file input `input_id`. Fails with
// "cancelled" (no such input, or no file), the page's message after "ERR:",
// "eval_channel_closed: " and the channel's error, or "response_parse_failed: "
// and the reader's message.
veltra::Task<StagedFiles> stage_picked_image(std::string input_id);

}  // namespace tavik::media_upload
