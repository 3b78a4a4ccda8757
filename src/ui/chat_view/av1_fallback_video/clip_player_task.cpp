#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "src/media/av1_decode/av1_decode.h"
#include "src/media/tva1_container.h"
#include "src/models/script_literal.h"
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

// The frames as the page's blob, or the error the status shows.
std::expected<std::string, std::string> decode_to_blob(const std::string& bytes, ClipSize& size) {
  auto clip = media::parse_tva1(bytes);
  if (!clip) return std::unexpected(fmt::format("decode failed: {}", clip.error()));
  auto frames = media::decode_clip_frames(*clip);
  if (!frames) return std::unexpected(fmt::format("decode failed: {}", frames.error()));
  if (frames->empty()) return std::unexpected("decoded clip has no frames");
  const std::uint64_t expected = std::uint64_t{clip->width} * clip->height * 4;
  const bool mismatch = std::any_of(frames->begin(), frames->end(),
                                    [&](const media::RgbaFrame& f) { return f.pixels.size() != expected; });
  if (expected == 0 || mismatch) return std::unexpected("decoded frame size mismatch");
  size = ClipSize{clip->width, clip->height};
  return media::build_clip_blob(clip->width, clip->height, clip->fps_num, clip->fps_den, *frames);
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
      .write_blob = [](std::string_view bytes) { return media::write_clip_blob(bytes); },
  };
}

ClipPlayerPorts set_clip_player_ports(ClipPlayerPorts next) {
  return std::exchange(ports(), std::move(next));
}

std::uint32_t next_backoff(std::uint32_t backoff_seconds) {
  return std::min<std::uint32_t>(backoff_seconds + 4, 60);
}

void delete_clip_blob(const veltra::Signal<std::optional<std::filesystem::path>>& blob_path) {
  if (!blob_path.alive()) return;
  std::optional<std::filesystem::path> path = blob_path.peek();
  if (!path) return;
  blob_path.set(std::nullopt);
  std::error_code ignored;
  std::filesystem::remove(*path, ignored);
}

std::string resume_wait_script() { return std::string(kResumeWaitScript); }

std::string clip_play_script(std::string_view canvas_id, std::string_view blob_name) {
  return fmt::format("{}\nreturn await playAv1Clip(veltra, {}, {});", kClipPlayScript,
                     models::script_string(canvas_id), models::script_string(blob_name));
}

veltra::Task<void> av1_clip_player_task(std::string url, std::string canvas_id, ClipPlayerSignals signals) {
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

  ClipSize size;
  auto blob = decode_to_blob(bytes, size);
  std::string().swap(bytes);  // the downloaded file is no longer needed
  if (!blob) {
    signals.status.set(fmt::format("error: {}", blob.error()));
    co_return;
  }
  signals.size.set(size);
  signals.status.set("playing");

  auto written = used.write_blob(*blob);
  std::string().swap(*blob);
  if (!written) {
    signals.status.set(fmt::format("error: {}", written.error().status_text()));
    co_return;
  }
  signals.blob_path.set(written->path);

  if (veltra::DocumentInstallation::current()) {
    std::shared_ptr<veltra::ScriptEvaluator> script =
        veltra::evaluate(clip_play_script(canvas_id, written->name));
    (void)co_await script->recv();
  }
  delete_clip_blob(signals.blob_path);
}

}  // namespace tavik::chat_view::av1_fallback_video
