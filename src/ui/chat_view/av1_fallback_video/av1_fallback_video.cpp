/*
 * Draws an AV1 clip's canvas with its download footer, or a poster once the clip's frames were
 * dropped. The component owns four signals: the player task receives status and size to report
 * through, while retry and dropped decide when that task runs again. The footer's buttons raise
 * retry and a click on the poster clears dropped, so both restart playback through the same
 * resource.
 */
#include "src/ui/chat_view/av1_fallback_video/av1_fallback_video.h"

#include <fmt/format.h>

#include <utility>
#include <vector>

#include "src/ui/chat_view/av1_fallback_video/canvas_id.h"
#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"
#include "veltra/vdom/hooks.h"
#include "veltra/vdom/html.h"

namespace tavik::chat_view::av1_fallback_video {

namespace {

constexpr const char* kBox = "display: block; margin: 6px 0; max-width: 280px;";
constexpr const char* kCanvas =
    "max-width: 280px; max-height: 360px; width: 100%; height: auto; border-radius: 10px; display: block; "
    "background: #000;";
// The clip's poster: the video element's box before it knows the clip's size.
constexpr const char* kPoster =
    "width: 240px; height: 135px; border-radius: 10px; background: #1E1F22; display: flex; align-items: "
    "center; justify-content: center; cursor: pointer;";
constexpr const char* kPosterMark = "font-size: 34px; color: #FFFFFF;";
constexpr const char* kProgress = "font-size: 11px; color: #B5BAC1; margin-top: 4px;";
constexpr const char* kRow = "display: flex; align-items: center; gap: 8px; margin-top: 4px;";
constexpr const char* kNotice = "font-size: 11px; color: #F0B232;";
constexpr const char* kError = "font-size: 11px; color: #ED4245;";
constexpr const char* kButton =
    "appearance: none; -webkit-appearance: none; font-size: 11px; color: #B5BAC1; background: #1E1F22; "
    "border: none; border-radius: 6px; padding: 3px 10px; cursor: pointer;";

// Two players of one clip (forwarded twice, or in a chat and a ticket) must
// not share a canvas: each instance adds its own number to the id.
std::uint64_t next_instance() {
  static std::uint64_t instances = 0;
  return ++instances;
}

// Wraps the player's task to give the same result type as stay_idle, so the resource can return
// either one.
veltra::Task<bool> run_player(std::string url, std::string canvas_id, ClipPlayerSignals signals,
                              veltra::Signal<bool> dropped) {
  co_await av1_clip_player_task(std::move(url), std::move(canvas_id), signals, [dropped] {
    // The callback may come after this component's signals are gone, so it checks that the signal
    // is alive before setting it.
    if (dropped.alive()) dropped.set(true);
  });
  co_return true;
}

// Finishes at once; it stands in for the player while the poster is shown, so no download or
// decoding is started from here.
veltra::Task<bool> stay_idle() { co_return true; }

// The new count itself carries no meaning: any change to it is what restarts the player, so
// repeated clicks each count.
veltra::Element retry_button(const char* label, veltra::Signal<std::uint32_t> retry) {
  using namespace veltra::html;
  return button({attr("data-clip-retry", label), style(kButton),
                 on_click([retry] { retry.update([](std::uint32_t n) { return n + 1; }); })},
                label);
}

}  // namespace

veltra::Element clip_poster(const std::string& key, const std::string& name, std::function<void()> play) {
  using namespace veltra::html;
  // The parameter `key` hides the html function of that name, hence the full qualification.
  return div({veltra::html::key(key), attr("data-attachment", "video"), attr("data-clip-poster", "1"),
              title(name), style(kPoster), on_click(std::move(play))},
             span({style(kPosterMark)}, "\u25B6"));
}

veltra::Element DownloadStatusFooter(const DownloadStatusFooterProps& props) {
  using namespace veltra::html;
  const std::string& status = props.status.read();
  // Three slots in a fixed order, each empty unless the status's first word
  // names it.
  std::vector<veltra::Element> slots;
  // The first word picks the slot and the whole status is shown as its text. A status such as the
  // initial "loading" matches none of the three and leaves the footer empty.
  slots.push_back(status.starts_with("downloading")
                      ? div({attr("data-clip-footer", "progress"), style(kProgress)}, status)
                      : veltra::empty());
  // The waiting slot shows a fixed sentence in place of the status, unlike the other two. Its
  // button asks for a new attempt without waiting for the automatic one.
  slots.push_back(
      status.starts_with("waiting")
          ? div({attr("data-clip-footer", "waiting"), style(kRow)},
                span({style(kNotice)}, "Download interrupted \u2014 resuming automatically\u2026"),
                retry_button("Retry now", props.retry))
          : veltra::empty());
  slots.push_back(status.starts_with("error")
                      ? div({attr("data-clip-footer", "error"), style(kRow)}, div({style(kError)}, status),
                            retry_button("Retry", props.retry))
                      : veltra::empty());
  return veltra::fragment(std::move(slots));
}

veltra::Element Av1FallbackVideo(const Av1FallbackVideoProps& props) {
  using namespace veltra::html;
  // All the hooks are called before the early return for the poster, so each render makes the same
  // calls in the same order whether or not the clip was dropped.
  auto status = veltra::use_signal(std::string("loading"));
  auto size = veltra::use_signal(ClipSize{});
  auto retry = veltra::use_signal(std::uint32_t{0});
  auto dropped = veltra::use_signal(false);
  // The number has to stay the same from render to render, because the running task was handed the
  // canvas id made from it. Instance 3 of a clip gets the clip's id followed by "-3".
  const std::uint64_t instance = veltra::use_hook(next_instance);
  const std::string canvas_id = fmt::format("{}-{}", clip_canvas_id(props.url), instance);
  const ClipPlayerSignals signals{status, size};
  veltra::use_resource([url = props.url, canvas_id, signals, retry, dropped] {
    // The value is not used; reading it ties the resource to the signal, so that a retry starts
    // the task anew.
    retry.read();
    // Reading dropped here ties the resource to it as well: setting it swaps the player for the
    // idle task, and clearing it starts the player again.
    if (dropped.read()) return stay_idle();
    return run_player(url, canvas_id, signals, dropped);
  });
  if (dropped.read()) return clip_poster("clip-dropped", props.title, [dropped] { dropped.set(false); });

  const ClipSize shown = size.read();
  // Both sides must be non-zero before the size is used; until then 16 and 9 give the canvas its
  // shape. The style then scales it by width, so a 1280 by 720 clip shown 280 pixels wide is 157.5
  // high.
  const bool known = shown.width != 0 && shown.height != 0;
  return div({attr("data-av1-player", "1"), attr("data-clip-status", status.read()), title(props.title),
              style(kBox)},
             canvas({id(canvas_id), attr("width", fmt::format("{}", known ? shown.width : 16)),
                     attr("height", fmt::format("{}", known ? shown.height : 9)), style(kCanvas)}),
             veltra::component(DownloadStatusFooter, DownloadStatusFooterProps{status, retry}));
}

}  // namespace tavik::chat_view::av1_fallback_video
