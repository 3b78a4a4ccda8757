/*
 * Decodes AV1 payloads with dav1d into RGBA frames while holding them to a budget of size, frame
 * count and bytes. StreamState::step drives every route: it asks the decoder for a picture, then
 * sends the pending payload, then loads the next one, until a frame comes out or the input is
 * spent. take_decoded_picture checks the budget and converts into kept frames, one reused buffer
 * or the caller's string. The clip functions first test the sizes the clip states, before a
 * decoder is opened. After a failure the stream repeats the same error until it is started again.
 */
#include "src/media/av1_decode/av1_decode.h"

#include <dav1d/dav1d.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "src/media/av1_decode/yuv_to_rgba.h"
#include "veltra/logging.h"

namespace tavik::media {

namespace {

// dav1d returns errno values through this macro, so its results are compared with this constant
// and not with a bare EAGAIN.
constexpr int kTryAgain = DAV1D_ERR(EAGAIN);

// Closes the decoder on every way out.
struct DecoderCloser {
  Dav1dContext* context = nullptr;
  ~DecoderCloser() {
    if (context) dav1d_close(&context);
  }
};

// Made only after a picture was received, it gives the reference back on every later return,
// budget refusals included.
struct PictureRelease {
  Dav1dPicture* picture;
  ~PictureRelease() { dav1d_picture_unref(picture); }
};

// dav1d's own messages go to our log instead of standard error.
void log_dav1d_message(void*, const char* format, va_list arguments) {
  char text[512];
  // Longer messages are cut to 511 characters and stay terminated.
  std::vsnprintf(text, sizeof text, format, arguments);
  std::string_view line(text);
  while (line.ends_with('\n')) line.remove_suffix(1);
  veltra::log::logger("media")->debug("dav1d: {}", line);
}

ChromaLayout layout_of(Dav1dPixelLayout layout) {
  switch (layout) {
    case DAV1D_PIXEL_LAYOUT_I400:
      return ChromaLayout::I400;
    case DAV1D_PIXEL_LAYOUT_I422:
      return ChromaLayout::I422;
    case DAV1D_PIXEL_LAYOUT_I444:
      return ChromaLayout::I444;
    default:
      return ChromaLayout::I420;
  }
}

// Where decoded pictures go: kept, each in the clip's arena, converted into
// the caller's text (`into`), or into one reused buffer.
struct Collected {
  // Takes precedence over `into`: kept frames each need their own pixels.
  bool keep = false;
  PixelArena arena;
  std::vector<RgbaFrame> frames;
  std::string* into = nullptr;
  // When `into` is set, only the width and height here are updated; the pixels go to the caller's
  // text.
  RgbaFrame reused;
  std::uint32_t count = 0;
  // The sum over all frames since the start, even when one buffer is reused, so max_bytes limits
  // the total decoded and not the memory held at once.
  std::uint64_t bytes = 0;
  DecodeBudget budget;
};

// A limit of 0 means none, and a side equal to the limit is allowed: 1920 against 1920 is
// accepted, 1921 is not.
bool passes(std::uint32_t side, std::uint32_t most) { return most != 0 && side > most; }

std::string too_large_text(std::uint32_t width, std::uint32_t height) {
  return fmt::format("picture too large ({}\u00d7{})", width, height);
}

std::string too_long_text(std::uint32_t max_frames) {
  return fmt::format("clip too long (more than {} frames)", max_frames);
}

// Takes one picture from the decoder when one is ready and appends it as
// RGBA: true when it appended a frame, false when none was ready.
std::expected<bool, std::string> take_decoded_picture(Dav1dContext* decoder, Collected& out) {
  Dav1dPicture picture{};
  const int status = dav1d_get_picture(decoder, &picture);
  if (status == kTryAgain) return false;
  if (status != 0) return std::unexpected(fmt::format("dav1d_get_picture failed (code {})", status));
  PictureRelease release{&picture};

  // A negative side becomes 0 here; cast directly, it would turn into a huge unsigned number.
  const auto width = static_cast<std::uint32_t>(std::max(picture.p.w, 0));
  const auto height = static_cast<std::uint32_t>(std::max(picture.p.h, 0));
  if (passes(width, out.budget.max_width) || passes(height, out.budget.max_height))
    return std::unexpected(too_large_text(width, height));
  if (out.budget.max_frames != 0 && out.count >= out.budget.max_frames)
    return std::unexpected(too_long_text(out.budget.max_frames));
  // Widened before multiplying: 65,536 × 65,536 × 4 is 17,179,869,184, which does not fit in 32
  // bits.
  const std::uint64_t frame_bytes = std::uint64_t{width} * height * 4;
  // With a limit of 20,000,000, frames of 1920×1080 take 8,294,400 bytes each: two make
  // 16,588,800, and the third would make 24,883,200 and is refused. Unlike the limits above, 0
  // here does not mean unlimited.
  if (out.bytes + frame_bytes > out.budget.max_bytes) return std::unexpected("decoded clip too large");
  out.bytes += frame_bytes;

  RgbaFrame kept;
  if (out.keep) {
    kept = RgbaFrame{out.arena.allocate(frame_bytes), width, height};
  } else if (out.into) {
    // Every byte is written below: none is filled first.
    out.into->resize_and_overwrite(frame_bytes, [](char*, std::size_t size) { return size; });
    out.reused.width = width;
    out.reused.height = height;
  } else if (out.reused.pixels.size() != frame_bytes) {
    // The buffer changes only with the picture's size; its first bytes are
    // paid once, not once a frame.
    out.reused = RgbaFrame{PixelBuffer::filled(frame_bytes, 0), width, height};
  } else {
    // An equal byte count does not mean an equal shape: 4×2 and 2×4 both take 32 bytes, so the
    // sides are set every time.
    out.reused.width = width;
    out.reused.height = height;
  }
  std::uint8_t* pixels = out.keep   ? kept.pixels.data()
                         : out.into ? reinterpret_cast<std::uint8_t*>(out.into->data())
                                    : out.reused.pixels.data();
  YuvPicture yuv;
  yuv.width = width;
  yuv.height = height;
  yuv.bits = picture.p.bpc;
  yuv.layout = layout_of(picture.p.layout);
  for (int i = 0; i < 3; ++i) yuv.planes[i] = picture.data[i];
  yuv.luma_stride = picture.stride[0];
  // dav1d gives one stride for both chroma planes.
  yuv.chroma_stride = picture.stride[1];
  // A grey picture (I400) needs only its luma plane; the other layouts need all three.
  const bool has_planes =
      yuv.planes[0] && (yuv.layout == ChromaLayout::I400 || (yuv.planes[1] && yuv.planes[2]));
  // A picture with a plane missing is all zero bytes.
  if (has_planes) {
    yuv_to_rgba(yuv, pixels);
  } else if (frame_bytes != 0) {
    std::memset(pixels, 0, frame_bytes);
  }
  ++out.count;
  if (out.keep) out.frames.push_back(std::move(kept));
  return true;
}

std::expected<void, std::string> open_decoder(const DecodeBudget& budget, DecoderCloser& decoder) {
  // Refuses on the announced total before a decoder exists, so an oversized clip costs no
  // decoding.
  if (budget.announced_bytes > budget.max_bytes) return std::unexpected("decoded clip too large");
  Dav1dSettings settings;
  dav1d_default_settings(&settings);
  // With one thread dav1d decodes on the calling thread.
  settings.n_threads = 1;
  // dav1d's limit is an area, not two sides: 1920×1080 allows 2,073,600 pixels, which a 3840×540
  // picture also meets; take_decoded_picture then refuses that one by its width. The cap at
  // UINT_MAX matters because 65,536 × 65,536 would otherwise be cut to 0, which dav1d reads as no
  // limit.
  if (budget.max_width != 0 && budget.max_height != 0)
    settings.frame_size_limit = static_cast<unsigned>(
        std::min<std::uint64_t>(std::uint64_t{budget.max_width} * budget.max_height, UINT_MAX));
  settings.logger.callback = &log_dav1d_message;
  const int opened = dav1d_open(&decoder.context, &settings);
  if (opened != 0) return std::unexpected(fmt::format("dav1d_open failed (code {})", opened));
  if (!decoder.context) return std::unexpected("dav1d_open reported success but returned no context");
  return {};
}

// The decoder, the payloads not yet sent (the one under way held in
// `pending` while the decoder wants its output taken first) and where the
// pictures go.
struct StreamState {
  // Only views: the bytes must stay alive as long as the stream is stepped, and through any
  // rewind, which reads them again.
  std::vector<std::string_view> payloads;
  std::size_t next_payload = 0;
  DecoderCloser decoder;
  Dav1dData pending{};
  bool has_pending = false;
  // The last send answered EAGAIN: a picture must come out before the next.
  bool blocked = false;
  std::optional<std::string> error;
  Collected out;

  StreamState() = default;
  // A copy would release the same pending data and close the same decoder twice.
  StreamState(const StreamState&) = delete;
  StreamState& operator=(const StreamState&) = delete;
  ~StreamState() { drop_pending(); }
  void drop_pending() {
    if (has_pending) dav1d_data_unref(&pending);
    has_pending = false;
  }
  // Serves both the first start and a rewind: it goes back to the first payload, clears a stored
  // error and opens a fresh decoder, so nothing of the previous pass carries over.
  std::expected<void, std::string> start() {
    drop_pending();
    blocked = false;
    error.reset();
    next_payload = 0;
    // The count and byte limits hold for one pass, so a clip played in a loop does not use them
    // up.
    out.count = 0;
    out.bytes = 0;
    // Closed before open_decoder writes a new context over the pointer, which would otherwise leak
    // the old one.
    if (decoder.context) dav1d_close(&decoder.context);
    return open_decoder(out.budget, decoder);
  }
  // True when a frame came out, false once the payloads are spent.
  std::expected<bool, std::string> step() {
    // Once failed, the decoder is not touched again until start() clears the error.
    if (error) return std::unexpected(*error);
    auto fail = [this](std::string text) {
      drop_pending();
      error = text;
      return std::unexpected(std::move(text));
    };
    // For a payload that holds one picture, the first round finds no picture and loads the
    // payload, the second sends it, and the third takes the picture and returns. Asking for a
    // picture first on each round also empties the decoder before it gets more input.
    for (;;) {
      auto taken = take_decoded_picture(decoder.context, out);
      if (!taken) return fail(std::move(taken.error()));
      if (*taken) {
        blocked = false;
        return true;
      }
      // Reached when the decoder refused input and then had no picture to give either. Neither
      // side can move, so this fails where the loop would otherwise spin forever.
      if (blocked) return fail("dav1d_send_data stuck on EAGAIN with nothing to drain");
      if (has_pending) {
        const int status = dav1d_send_data(decoder.context, &pending);
        // On EAGAIN the data was not taken, so `pending` keeps it for another send after a picture
        // has come out.
        if (status == kTryAgain) {
          // The decoder wants its output taken before it takes more input.
          blocked = true;
          continue;
        }
        if (status != 0) return fail(fmt::format("dav1d_send_data failed (code {})", status));
        drop_pending();
        continue;
      }
      // Tested only after the decoder had no picture ready, so frames still inside it come out
      // before the end is reported.
      if (next_payload == payloads.size()) return false;
      const std::string_view payload = payloads[next_payload++];
      std::uint8_t* buffer = dav1d_data_create(&pending, payload.size());
      if (!buffer) return fail("dav1d_data_create returned null (out of memory?)");
      has_pending = true;
      // The payload is copied into dav1d's own buffer. An empty view may hold a null pointer,
      // which memcpy must not be given even for zero bytes.
      if (!payload.empty()) std::memcpy(buffer, payload.data(), payload.size());
    }
  }
};

}  // namespace

struct Av1FrameStream::State : StreamState {};

Av1FrameStream::Av1FrameStream(std::unique_ptr<State> state) : state_(std::move(state)) {}
// The moves and the destructor are defaulted here, where State is complete, because unique_ptr
// must be able to delete it.
Av1FrameStream::Av1FrameStream(Av1FrameStream&&) noexcept = default;
Av1FrameStream& Av1FrameStream::operator=(Av1FrameStream&&) noexcept = default;
Av1FrameStream::~Av1FrameStream() = default;

std::expected<Av1FrameStream, std::string> Av1FrameStream::open(std::vector<std::string_view> payloads,
                                                                DecodeBudget budget) {
  auto state = std::make_unique<State>();
  state->payloads = std::move(payloads);
  state->out.budget = budget;
  if (auto opened = state->start(); !opened) return std::unexpected(std::move(opened.error()));
  return Av1FrameStream(std::move(state));
}

// The pointer refers to the one reused frame, so the next call overwrites its pixels; copy what
// must last. Null means the payloads are spent, which is not an error.
std::expected<const RgbaFrame*, std::string> Av1FrameStream::next() {
  auto stepped = state_->step();
  if (!stepped) return std::unexpected(std::move(stepped.error()));
  return *stepped ? &state_->out.reused : nullptr;
}

std::expected<bool, std::string> Av1FrameStream::next_into(std::string& out, std::uint32_t& width,
                                                           std::uint32_t& height) {
  // Set for this call only, so a later next() cannot write into a string that may be gone. At the
  // end or on an error, width and height keep the caller's values.
  state_->out.into = &out;
  auto stepped = state_->step();
  state_->out.into = nullptr;
  if (!stepped) return std::unexpected(std::move(stepped.error()));
  if (*stepped) {
    width = state_->out.reused.width;
    height = state_->out.reused.height;
  }
  return *stepped;
}

std::expected<void, std::string> Av1FrameStream::rewind() { return state_->start(); }

// Frames given since the stream was opened or last rewound.
std::uint32_t Av1FrameStream::given() const { return state_->out.count; }

std::uint64_t announced_rgba_bytes(const Tva1Clip& clip) {
  // 640×360 with 30 payloads gives 921,600 × 30 = 27,648,000 bytes, counting one frame for each
  // payload.
  return std::uint64_t{clip.width} * clip.height * 4 * clip.frames.size();
}

// All or nothing: an error in a late payload also discards the frames decoded before it.
std::expected<std::vector<RgbaFrame>, std::string> decode_av1_frames(
    std::span<const std::string_view> payloads, DecodeBudget budget) {
  StreamState state;
  state.payloads.assign(payloads.begin(), payloads.end());
  state.out.keep = true;
  state.out.budget = budget;
  if (auto opened = state.start(); !opened) return std::unexpected(std::move(opened.error()));
  for (;;) {
    auto stepped = state.step();
    if (!stepped) return std::unexpected(std::move(stepped.error()));
    // The move is explicit because a member of a local object is not moved implicitly on return
    // and the whole list would be copied.
    if (!*stepped) return std::move(state.out.frames);
  }
}

std::expected<std::uint32_t, std::string> decode_av1_each(std::span<const std::string_view> payloads,
                                                          const FrameSink& sink, DecodeBudget budget) {
  auto stream = Av1FrameStream::open({payloads.begin(), payloads.end()}, budget);
  if (!stream) return std::unexpected(std::move(stream.error()));
  for (;;) {
    auto frame = stream->next();
    if (!frame) return std::unexpected(std::move(frame.error()));
    if (!*frame) return stream->given();
    // The sink sees the reused frame, valid only during its call. Its error stops the decoding and
    // is returned unchanged.
    if (auto taken = sink(**frame); !taken) return std::unexpected(std::move(taken.error()));
  }
}

namespace {

// Works on its own copy of the limits and returns it with the announced size filled in. These are
// the clip's stated values; take_decoded_picture applies the same limits to the real pictures,
// which may differ.
std::expected<DecodeBudget, std::string> clip_budget(const Tva1Clip& clip, DecodeBudget limits) {
  if (passes(clip.width, limits.max_width) || passes(clip.height, limits.max_height))
    return std::unexpected(too_large_text(clip.width, clip.height));
  if (limits.max_frames != 0 && clip.frames.size() > limits.max_frames)
    return std::unexpected(too_long_text(limits.max_frames));
  limits.announced_bytes = announced_rgba_bytes(clip);
  return limits;
}

}  // namespace

std::expected<std::vector<RgbaFrame>, std::string> decode_clip_frames(const Tva1Clip& clip,
                                                                      DecodeBudget limits) {
  auto budget = clip_budget(clip, limits);
  if (!budget) return std::unexpected(std::move(budget.error()));
  return decode_av1_frames(clip.frames, *budget);
}

std::expected<Av1FrameStream, std::string> open_clip_stream(const Tva1Clip& clip, DecodeBudget limits) {
  auto budget = clip_budget(clip, limits);
  if (!budget) return std::unexpected(std::move(budget.error()));
  // The stream keeps views of the payloads, so the bytes behind the clip must outlive it.
  return Av1FrameStream::open(clip.frames, *budget);
}

}  // namespace tavik::media
