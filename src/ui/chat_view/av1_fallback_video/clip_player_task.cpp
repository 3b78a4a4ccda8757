/*
 * Carries one clip from its URL to the page. The task downloads until it succeeds, waiting longer
 * after each failure, then takes a place in the budget, opens the clip on the pool, publishes it
 * under a fresh name and starts the page script that draws it. It reports each stage through the
 * status signal. Cancelling it at any wait destroys its locals, which withdraws the clip and then
 * frees its place in the budget.
 */
#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "src/models/client_nonce.h"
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
  // Without a document there is no page to listen to, and the sleep below is the whole wait.
  if (veltra::DocumentInstallation::current()) {
    std::shared_ptr<veltra::ScriptEvaluator> script = veltra::evaluate(resume_wait_script());
    // Ends with this frame: an answer in time cancels it.
    veltra::TaskScope deadline;
    // Closing the channel makes the receive below end without an answer, so a silent page cannot
    // hold the retry back.
    deadline.spawn([script, wait_ms]() -> veltra::Task<void> {
      co_await veltra::sleep(wait_ms);
      script->channel().close();
    });
    if (co_await script->recv()) co_return;
  }
  // A script that ends after 3000 of 8000 ms leaves 5000 to sleep. When the deadline closed the
  // channel, nothing is left.
  const std::int64_t left = wait_ms - (veltra::monotonic_ms() - start);
  if (left > 0) co_await veltra::sleep(left);
}

// The clip under its name for the page, for as long as the task lives.
class PublishedClip {
 public:
  PublishedClip(std::string name, std::shared_ptr<media::ClipFrameSource> source) : name_(std::move(name)) {
    media::publish_clip_frames(name_, std::move(source));
  }
  PublishedClip(const PublishedClip&) = delete;
  PublishedClip& operator=(const PublishedClip&) = delete;
  ~PublishedClip() { media::withdraw_clip_frames(name_); }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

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
      .open =
          [](std::string bytes) { return media::ClipFrameSource::open(std::move(bytes), kClipPlayerLimits); },
  };
}

ClipPlayerPorts set_clip_player_ports(ClipPlayerPorts next) {
  // Gives the old ports back so that the caller can restore them later.
  return std::exchange(ports(), std::move(next));
}

std::uint32_t next_backoff(std::uint32_t backoff_seconds) {
  return std::min<std::uint32_t>(backoff_seconds + 4, 60);
}

std::string resume_wait_script() { return std::string(kResumeWaitScript); }

std::string clip_play_script(std::string_view canvas_id, std::string_view clip_name,
                             const media::ClipFrameSource& clip) {
  // The script text defines the player function and the appended line calls it. The two strings go
  // through script_string so that they arrive as quoted literals.
  return fmt::format("{}\nreturn await playAv1Clip(veltra, {}, {}, {}, {}, {}, {});", kClipPlayScript,
                     models::script_string(canvas_id), models::script_string(clip_name), clip.width(),
                     clip.height(), clip.fps_num(), clip.fps_den());
}

veltra::Task<void> av1_clip_player_task(std::string url, std::string canvas_id, ClipPlayerSignals signals,
                                        std::function<void()> on_dropped) {
  // A copy, so exchanging the ports later does not affect a task that is already running.
  const ClipPlayerPorts used = ports();
  signals.status.set("loading");
  std::uint32_t backoff = kFirstBackoffSeconds;
  std::string bytes;
  for (;;) {
    auto fetched = co_await used.download(url, [status = signals.status](const std::string& text) {
      // The download may still report after the signal is gone; setting it then must be avoided.
      if (status.alive()) status.set(text);
    });
    if (fetched) {
      // Stored before the bytes are moved out in the next line; a clip that came from the cache is
      // there already.
      if (!fetched->from_cache) co_await used.store(url, fetched->bytes);
      bytes = std::move(fetched->bytes);
      break;
    }
    signals.status.set(fmt::format("waiting: {}", fetched.error()));
    // At least one second, so that a backoff of 0 could not retry without pause. 8 becomes 8000
    // ms.
    co_await wait_before_retry(std::int64_t{std::max<std::uint32_t>(backoff, 1)} * 1000);
    backoff = next_backoff(backoff);
    signals.status.set("loading");
  }

  // The clip counts in the program's budget from here until the task ends.
  ClipFrameHold hold(media::ClipFrameSource::announced_held_bytes(bytes), std::move(on_dropped));
  // The pool owns what it uses: it runs on when this task is cancelled.
  auto opened = co_await veltra::blocking(
      [bytes = std::move(bytes), open = used.open]() mutable { return open(std::move(bytes)); });
  // Returning here ends the task: the same bytes would fail again, so no automatic retry follows.
  if (!opened) {
    signals.status.set(fmt::format("error: {}", opened.error()));
    co_return;
  }
  std::shared_ptr<media::ClipFrameSource> clip = std::move(*opened);
  // Replaces the size announced by the header with what the opened clip really holds.
  hold.settle(clip->held_bytes());
  signals.size.set(ClipSize{clip->width(), clip->height()});
  signals.status.set("playing");

  // Declared after `hold` and so destroyed before it: the page loses access to the clip before its
  // place in the budget is free.
  const PublishedClip published(models::new_client_nonce(), clip);
  // Without a document nothing waits here, and the clip is withdrawn as soon as the task ends.
  if (veltra::DocumentInstallation::current()) {
    std::shared_ptr<veltra::ScriptEvaluator> script =
        veltra::evaluate(clip_play_script(canvas_id, published.name(), *clip));
    (void)co_await script->recv();
  }
  // A later frame can fail while the page is playing. That shows up here, once the script has
  // answered or ended, and replaces "playing".
  if (auto failure = clip->failure()) signals.status.set(fmt::format("error: {}", *failure));
}

}  // namespace tavik::chat_view::av1_fallback_video
