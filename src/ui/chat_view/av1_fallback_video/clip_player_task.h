#pragma once
// The clip player's task: download the TVA1 clip (with resume, waiting and
// trying again for as long as it takes), decode it to RGBA, write it as one
// clip blob and let the page's play script loop it on the canvas; the blob
// file goes when the script stops. Main thread; decoding runs inside the
// task, one clip at a time.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/media/clip_blob.h"
#include "src/ui/resumable_download/media_download.h"
#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::av1_fallback_video {

struct ClipSize {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  bool operator==(const ClipSize&) const = default;
};

// The player component's signals the task writes.
struct ClipPlayerSignals {
  // "loading", "downloading …", "waiting: <why>", "playing" or "error: <why>".
  veltra::Signal<std::string> status;
  veltra::Signal<ClipSize> size;
  // The clip blob on disk, from its write until the play script stops.
  veltra::Signal<std::optional<std::filesystem::path>> blob_path;
  bool operator==(const ClipPlayerSignals&) const = default;
};

// What the task calls outside itself; tests replace them and put the
// returned old ones back.
struct ClipPlayerPorts {
  std::function<veltra::Task<std::expected<resumable_download::MediaBytes, std::string>>(
      std::string url, std::function<void(const std::string&)> progress)>
      download;
  std::function<veltra::Task<void>(std::string url, std::string bytes)> store;
  std::function<std::expected<media::ClipBlobFile, media::ClipBlobWriteError>(std::string_view bytes)>
      write_blob;

  // The resumable download, the byte cache and the media blob folder.
  static ClipPlayerPorts standard();
};
ClipPlayerPorts set_clip_player_ports(ClipPlayerPorts ports);

// The wait after a failed download, in milliseconds: max(back-off, 1) s.
// The back-off starts at 8 and grows by 4 after each wait up to 60.
inline constexpr std::uint32_t kFirstBackoffSeconds = 8;
std::uint32_t next_backoff(std::uint32_t backoff_seconds);

// Ends on its own (the clip stopped, or a final error in the status) or is
// cancelled with its owner. Download failures are never final.
veltra::Task<void> av1_clip_player_task(std::string url, std::string canvas_id, ClipPlayerSignals signals);

// Deletes the blob file the signal names, leaving none; errors are ignored.
void delete_clip_blob(const veltra::Signal<std::optional<std::filesystem::path>>& blob_path);

// The page scripts, with their values JSON-quoted.
std::string resume_wait_script();
std::string clip_play_script(std::string_view canvas_id, std::string_view blob_name);

}  // namespace tavik::chat_view::av1_fallback_video
