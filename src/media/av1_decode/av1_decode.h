#pragma once
// AV1 temporal units to RGBA frames through dav1d (its C interface): one
// decoder per call, dav1d's default settings with one thread (and the
// budget's largest picture as its frame size limit), so that it decodes on
// the calling thread and hands each picture back as soon as it is decoded.
// Any thread; the player runs it on the worker pool.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "src/media/rgba_frame.h"
#include "src/media/tva1_container.h"

namespace tavik::media {

// Without a budget of its own, a clip whose RGBA would pass this many bytes
// is refused: a tiny stream can announce thousands of large frames.
inline constexpr std::uint64_t kMaxDecodedClipBytes = std::uint64_t{2} << 30;

struct DecodeBudget {
  // What the container announces (frame count × width × height × 4); above
  // the cap the clip is refused before decoding.
  std::uint64_t announced_bytes = 0;
  std::uint64_t max_bytes = kMaxDecodedClipBytes;
  // The largest picture, 0 for any. A frame of more pixels than the two make
  // is refused by the decoder as it reads the frame's header, before any of
  // it is decoded; a picture wider or taller than either is refused too.
  std::uint32_t max_width = 0;
  std::uint32_t max_height = 0;
  // The most pictures, 0 for any: each becomes a file for the page, and a
  // tiny picture costs a stream a few bytes.
  std::uint32_t max_frames = 0;
};

// The container's announced RGBA size, for DecodeBudget.
std::uint64_t announced_rgba_bytes(const Tva1Clip& clip);

// The frames in output order, or one of these texts (the frames decoded so
// far are dropped and the decoder is closed on every way out):
//   "dav1d_open failed (code <n>)"
//   "dav1d_open reported success but returned no context"
//   "dav1d_data_create returned null (out of memory?)"
//   "dav1d_send_data failed (code <n>)"
//   "dav1d_send_data stuck on EAGAIN with nothing to drain"
//   "dav1d_get_picture failed (code <n>)"
//   "decoded clip too large" (the budget's announced bytes, or the frames
//   made so far, pass its cap)
//   "picture too large (<w>×<h>)" (a decoded picture past the budget's
//   largest; a frame header past it fails in dav1d with its code)
//   "clip too long (more than <n> frames)" (a picture past the budget's most)
// An empty list opens and closes the decoder and gives no frames.
std::expected<std::vector<RgbaFrame>, std::string> decode_av1_frames(
    std::span<const std::string_view> payloads, DecodeBudget budget = {});

// Takes each decoded frame in output order; an error stops the decode and
// is returned as it is.
using FrameSink = std::function<std::expected<void, std::string>(const RgbaFrame& frame)>;

// The same decode, under the same budget and with the same texts, handing
// each frame to `sink` as it is converted instead of keeping it: the frame's
// pixels are one buffer, reused for the next frame of its size, so a clip
// costs one frame's memory however long it is. The number of frames given.
std::expected<std::uint32_t, std::string> decode_av1_each(std::span<const std::string_view> payloads,
                                                          const FrameSink& sink, DecodeBudget budget = {});

// The same decode one frame at a time, for a player that asks for the
// frame it shows next: each call to next() decodes on until a picture comes
// out and converts it into one reused buffer (valid until the next call).
// The payloads are views the caller keeps alive. The budget counts one pass
// through the payloads; rewind() starts them over with a fresh decoder.
// Move-only; one thread at a time.
class Av1FrameStream {
 public:
  static std::expected<Av1FrameStream, std::string> open(std::vector<std::string_view> payloads,
                                                         DecodeBudget budget = {});
  Av1FrameStream(Av1FrameStream&&) noexcept;
  Av1FrameStream& operator=(Av1FrameStream&&) noexcept;
  ~Av1FrameStream();

  // The next frame in output order, none once the payloads are spent, or the
  // error texts above (the stream gives nothing more after one, until it is
  // rewound).
  std::expected<const RgbaFrame*, std::string> next();
  // The same, the frame converted straight into `out` (resized to its
  // bytes, its old bytes not kept) with its size in `width` and `height`:
  // true when a frame came, false once the payloads are spent.
  std::expected<bool, std::string> next_into(std::string& out, std::uint32_t& width, std::uint32_t& height);
  // Back to the first payload, with the decoder opened anew.
  std::expected<void, std::string> rewind();
  // Frames given since the start or the last rewind.
  std::uint32_t given() const;

 private:
  struct State;
  explicit Av1FrameStream(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// The clip's frames under `limits` (its announced bytes are the clip's):
// refused before the decoder opens when the container's picture passes the
// largest one, it holds more records than the most frames or it announces
// more RGBA than the cap (the texts above).
std::expected<std::vector<RgbaFrame>, std::string> decode_clip_frames(const Tva1Clip& clip,
                                                                      DecodeBudget limits = {});

// The same checks, then the clip's frames one at a time (Av1FrameStream).
std::expected<Av1FrameStream, std::string> open_clip_stream(const Tva1Clip& clip, DecodeBudget limits = {});

}  // namespace tavik::media
