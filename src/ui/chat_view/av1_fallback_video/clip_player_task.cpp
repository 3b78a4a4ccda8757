#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "src/media/tva1_container.h"
#include "src/models/script_literal.h"
#include "src/ui/chat_view/av1_fallback_video/clip_frame_budget.h"
#include "veltra/blocking.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::chat_view::av1_fallback_video {

extern const std::string_view kResumeWaitScript;
extern const std::string_view kClipPlayScript;

namespace {

ClipPlayerPorts& ports() {
  static ClipPlayerPorts current = ClipPlayerPorts::standard();
  return current;
}

// Waits `wait_ms`, or less when the page's resume script answers first. A
// script that cannot run or ends without answering does not shorten the wait.
veltra::Task<void> wait_before_retry(std::int64_t wait_ms) {
  const std::int64_t start = veltra::monotonic_ms();
  if (veltra::DocumentInstallation::current()) {
    std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(resume_wait_script());
    // Ends with this frame: an answer in time cancels it.
    veltra::TaskScope deadline;
    deadline.spawn([script, wait_ms]() -> veltra::Task<void> {
      co_await veltra::sleep(wait_ms);
      script->channel().close();
    });
    if (co_await script->recv()) co_return;
  }
  const std::int64_t left = wait_ms - (veltra::monotonic_ms() - start);
  if (left > 0) co_await veltra::sleep(left);
}

// The clip's blob files for as long as it lives: it may die on the pool,
// when the task that asked for it is gone before the result arrives.
class OwnedClipBlobs {
 public:
  explicit OwnedClipBlobs(media::ClipBlobFiles files) : files_(std::move(files)) {}
  OwnedClipBlobs(OwnedClipBlobs&& other) noexcept : files_(std::exchange(other.files_, std::nullopt)) {}
  OwnedClipBlobs& operator=(OwnedClipBlobs&&) = delete;
  ~OwnedClipBlobs() {
    if (files_) media::delete_clip_blobs(*files_);
  }
  const media::ClipBlobFiles& files() const { return *files_; }

 private:
  std::optional<media::ClipBlobFiles> files_;
};

struct PreparedClip {
  ClipSize size;
  OwnedClipBlobs blobs;
};

// Parses, decodes and writes the clip (on the pool), each frame written as
// it is decoded so that only one is held at a time, or gives the error the
// status shows.
std::expected<PreparedClip, std::string> prepare_clip(
    std::string bytes, const decltype(ClipPlayerPorts::write_blobs)& write_blobs) {
  auto clip = media::parse_tva1(bytes);
  if (!clip) return std::unexpected(fmt::format("decode failed: {}", clip.error()));
  auto writer = write_blobs();
  if (!writer) return std::unexpected(writer.error().status_text());
  const std::uint64_t expected = std::uint64_t{clip->width} * clip->height * 4;
  bool mismatch = false;
  std::optional<media::ClipBlobWriteError> write_failed;
  auto decoded = media::decode_clip_each(
      *clip,
      [&](const media::RgbaFrame& frame) -> std::expected<void, std::string> {
        if (expected == 0 || frame.pixels.size() != expected) {
          mismatch = true;
          return std::unexpected("decoded frame size mismatch");
        }
        if (auto added = writer->add(frame); !added) {
          write_failed = std::move(added.error());
          return std::unexpected("write failed");
        }
        return {};
      },
      kClipPlayerLimits);
  if (write_failed) return std::unexpected(write_failed->status_text());
  if (mismatch) return std::unexpected("decoded frame size mismatch");
  if (!decoded) return std::unexpected(fmt::format("decode failed: {}", decoded.error()));
  if (*decoded == 0) return std::unexpected("decoded clip has no frames");
  const ClipSize size{clip->width, clip->height};
  const media::ClipBlobHeader header{clip->width, clip->height, clip->fps_num, clip->fps_den};
  std::string().swap(bytes);  // the downloaded file is no longer needed
  auto written = writer->finish(header);
  if (!written) return std::unexpected(written.error().status_text());
  return PreparedClip{size, OwnedClipBlobs(std::move(*written))};
}

}  // namespace

ClipPlayerPorts ClipPlayerPorts::standard() {
  return ClipPlayerPorts{
      .download =
          [](std::string url, std::function<void(const std::string&)> progress) {
            return resumable_download::fetch_media_bytes(std::move(url), std::move(progress));
          },
      .store =
          [](std::string url, std::string bytes) {
            return resumable_download::store_media_bytes(std::move(url), std::move(bytes));
          },
      .write_blobs = [] { return media::open_clip_blobs(); },
  };
}

ClipPlayerPorts set_clip_player_ports(ClipPlayerPorts next) {
  return std::exchange(ports(), std::move(next));
}

std::uint32_t next_backoff(std::uint32_t backoff_seconds) {
  return std::min<std::uint32_t>(backoff_seconds + 4, 60);
}

std::string resume_wait_script() { return std::string(kResumeWaitScript); }

std::string clip_play_script(std::string_view canvas_id, std::string_view blob_name) {
  return fmt::format("{}\nreturn await playAv1Clip(veltra, {}, {});", kClipPlayScript,
                     models::script_string(canvas_id), models::script_string(blob_name));
}

veltra::Task<void> av1_clip_player_task(std::string url, std::string canvas_id, ClipPlayerSignals signals,
                                        std::function<void()> on_dropped) {
  const ClipPlayerPorts used = ports();
  signals.status.set("loading");
  std::uint32_t backoff = kFirstBackoffSeconds;
  std::string bytes;
  for (;;) {
    auto fetched = co_await used.download(url, [status = signals.status](const std::string& text) {
      if (status.alive()) status.set(text);
    });
    if (fetched) {
      if (!fetched->from_cache) co_await used.store(url, fetched->bytes);
      bytes = std::move(fetched->bytes);
      break;
    }
    signals.status.set(fmt::format("waiting: {}", fetched.error()));
    co_await wait_before_retry(std::int64_t{std::max<std::uint32_t>(backoff, 1)} * 1000);
    backoff = next_backoff(backoff);
    signals.status.set("loading");
  }

  // The frames about to be written count from here until the task ends.
  ClipFrameHold hold(media::tva1_announced_rgba_bytes(bytes), std::move(on_dropped));
  // The pool owns what it uses: it runs on when this task is cancelled.
  auto prepared = co_await veltra::blocking([bytes = std::move(bytes), write = used.write_blobs]() mutable {
    return prepare_clip(std::move(bytes), write);
  });
  if (!prepared) {
    signals.status.set(fmt::format("error: {}", prepared.error()));
    co_return;
  }
  hold.settle(std::uint64_t{prepared->blobs.files().frame_count} * prepared->size.width *
              prepared->size.height * 4);
  signals.size.set(prepared->size);
  signals.status.set("playing");

  if (veltra::DocumentInstallation::current()) {
    std::shared_ptr<veltra::ScriptEvaluator> script =
        veltra::evaluate(clip_play_script(canvas_id, prepared->blobs.files().name));
    (void)co_await script->recv();
  }
}

}  // namespace tavik::chat_view::av1_fallback_video
