#pragma once
// The clips that play now, for the page. A playing clip is its downloaded
// bytes and one decoder, published under a blob name; the page asks the host
// for one frame after another ("appmedia://clip/<name>/<index>"), and each
// is decoded when it is asked for, into one reused buffer. So a clip costs
// its bytes, the decoder's pictures and one RGBA frame however long it is,
// and nothing of it is written to files; each round of the page's loop
// decodes the clip again. Any thread.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "src/media/av1_decode/av1_decode.h"
#include "src/media/tva1_container.h"

namespace tavik::media {

class ClipFrameSource {
 public:
  // The clip in `bytes` under `limits` (decode_clip_frames' checks), its
  // first frame decoded, or what a player says of it: "decode failed: "
  // followed by the container's or the decode's error, "decoded clip has no
  // frames", or "decoded frame size mismatch" (a first frame of another size
  // than the header's).
  static std::expected<std::shared_ptr<ClipFrameSource>, std::string> open(std::string bytes,
                                                                           DecodeBudget limits);

  std::uint32_t width() const { return clip_.width; }
  std::uint32_t height() const { return clip_.height; }
  std::uint32_t fps_num() const { return clip_.fps_num; }
  std::uint32_t fps_den() const { return clip_.fps_den; }
  // What the source holds: its bytes, its RGBA frame and the decoder's
  // reference pictures (eight of the clip's size in 4:2:0).
  std::uint64_t held_bytes() const;
  // The same for the clip in `bytes` before it is opened, from its header.
  static std::uint64_t announced_held_bytes(std::string_view bytes);

  // Frame `index`'s RGBA bytes into `out` (its contents replaced), decoded
  // and converted straight into it: true when given, false when the clip has
  // no frame of that index, or the decode's error. A later frame than the
  // last one given decodes on (the ones between into a scratch buffer); the
  // same one again or an earlier one starts the clip over.
  std::expected<bool, std::string> frame(std::uint32_t index, std::string& out);
  // The decode's error the last frame asked for met, if it did ("decode
  // failed: " and the error).
  std::optional<std::string> failure();

 private:
  ClipFrameSource() = default;

  std::mutex mutex_;
  std::string bytes_;
  Tva1Clip clip_;  // views into bytes_
  std::optional<Av1FrameStream> stream_;
  // The first frame, decoded when the clip opens, until it is asked for.
  std::optional<std::string> first_;
  std::string skipped_;
  std::optional<std::string> failure_;
};

// The sources the page may read, by name. Publishing a name again replaces
// its source; a request under way keeps the source it found until it ends.
void publish_clip_frames(const std::string& name, std::shared_ptr<ClipFrameSource> source);
void withdraw_clip_frames(std::string_view name);
std::shared_ptr<ClipFrameSource> published_clip_frames(std::string_view name);

namespace testing {
// How many clips are published now.
std::size_t published_clip_count();
}  // namespace testing

}  // namespace tavik::media
