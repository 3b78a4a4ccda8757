#pragma once
// The AV1 clip player of a message attachment: a canvas that the page loops
// the decoded clip on (16 × 9 until the clip's size is known) and, under it,
// the download footer: progress, the automatic-resume notice with "Retry
// now", or the error with "Retry". The player's task starts on mount and
// again after each retry; unmounting cancels it, which deletes the clip's blobs.
// A player whose frames another player's start dropped (clip_frame_budget.h)
// shows the clip's poster again, and a click plays it anew.

#include <cstdint>
#include <functional>
#include <string>

#include "veltra/vdom/element.h"
#include "veltra/vdom/signal.h"

namespace tavik::chat_view::av1_fallback_video {

struct Av1FallbackVideoProps {
  std::string url;
  std::string title;  // the attachment's file name
  bool operator==(const Av1FallbackVideoProps&) const = default;
};
veltra::Element Av1FallbackVideo(const Av1FallbackVideoProps& props);

// A clip before it plays (a video's, or an AV1 clip's): a box of a video's
// shape with the play mark, titled with the file's name; a click calls
// `play`.
veltra::Element clip_poster(const std::string& key, const std::string& name, std::function<void()> play);

struct DownloadStatusFooterProps {
  veltra::Signal<std::string> status;
  veltra::Signal<std::uint32_t> retry;  // a button adds 1
  bool operator==(const DownloadStatusFooterProps&) const = default;
};
veltra::Element DownloadStatusFooter(const DownloadStatusFooterProps& props);

}  // namespace tavik::chat_view::av1_fallback_video
