#pragma once
// The clip player's task: download the TVA1 clip (with resume, waiting and
// trying again for as long as it takes), check it and decode its first frame
// on the worker pool, then publish it for the page (clip_frames.h) and let
// the page's play script loop it on the canvas, each frame decoded when the
// script asks for it. The clip is withdrawn when the script stops or the
// task ends. The task runs on the main thread; a clip whose picture passes
// what the player shows is refused before it is decoded.

#include <cstdint>
#include <expected>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "src/media/av1_decode/av1_decode.h"
#include "src/media/av1_decode/clip_frames.h"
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
  bool operator==(const ClipPlayerSignals&) const = default;
};

// What the player decodes at most. The canvas is at most 280 × 360 CSS
// pixels in a window 430 wide: a picture wider or taller than twice the
// window (a screen of scale 2) would only be shown smaller. A minute at 30
// frames a second bounds the work of one round of the loop. The frames are
// decoded as they are shown, never held together, so their bytes are not
// capped.
inline constexpr std::uint32_t kMaxClipSide = 860;
inline constexpr std::uint32_t kMaxClipFrames = 1800;
inline constexpr media::DecodeBudget kClipPlayerLimits{0, std::numeric_limits<std::uint64_t>::max(),
                                                       kMaxClipSide, kMaxClipSide, kMaxClipFrames};
// The most one player counts in the program's frame budget (its header may
// announce any picture before the decode refuses it).
inline constexpr std::uint64_t kMaxClipHeldBytes = std::uint64_t{128} << 20;

// What the task calls outside itself; tests replace them and put the
// returned old ones back.
struct ClipPlayerPorts {
  std::function<veltra::Task<std::expected<resumable_download::MediaBytes, std::string>>(
      std::string url, std::function<void(const std::string&)> progress)>
      download;
  std::function<veltra::Task<void>(std::string url, std::string bytes)> store;
  // Opens the downloaded clip for the page (ClipFrameSource::open under
  // kClipPlayerLimits); called on the worker pool.
  std::function<std::expected<std::shared_ptr<media::ClipFrameSource>, std::string>(std::string bytes)> open;

  // The resumable download, the byte cache and the clip's decoder.
  static ClipPlayerPorts standard();
};
ClipPlayerPorts set_clip_player_ports(ClipPlayerPorts ports);

// The wait after a failed download, in milliseconds: max(back-off, 1) s.
// The back-off starts at 8 and grows by 4 after each wait up to 60.
inline constexpr std::uint32_t kFirstBackoffSeconds = 8;
std::uint32_t next_backoff(std::uint32_t backoff_seconds);

// Ends on its own (the clip stopped, or a final error in the status: a clip
// that fails to decode as it plays says so when the page stops it) or is
// cancelled with its owner; either way the clip is withdrawn from the page
// with it, and one the pool still opens is never published. Download failures
// are never final. From its decode on, the clip holds its place in the
// program's frame budget (clip_frame_budget.h); `on_dropped` runs when
// another clip's start takes it, and the owner then cancels the task.
veltra::Task<void> av1_clip_player_task(std::string url, std::string canvas_id, ClipPlayerSignals signals,
                                        std::function<void()> on_dropped = {});

// The page scripts, with their values JSON-quoted.
std::string resume_wait_script();
std::string clip_play_script(std::string_view canvas_id, std::string_view clip_name,
                             const media::ClipFrameSource& clip);

}  // namespace tavik::chat_view::av1_fallback_video
