#include "src/media/av1_decode/av1_decode.h"

#include <dav1d/dav1d.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "src/media/av1_decode/yuv_to_rgba.h"
#include "veltra/logging.h"

namespace tavik::media {

namespace {

constexpr int kTryAgain = DAV1D_ERR(EAGAIN);

// Closes the decoder on every way out.
struct DecoderCloser {
  Dav1dContext* context = nullptr;
  ~DecoderCloser() {
    if (context) dav1d_close(&context);
  }
};

struct PictureRelease {
  Dav1dPicture* picture;
  ~PictureRelease() { dav1d_picture_unref(picture); }
};

// dav1d's own messages go to our log instead of standard error.
void log_dav1d_message(void*, const char* format, va_list arguments) {
  char text[512];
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

// Where decoded pictures go: kept, each in the clip's arena, or converted
// into one reused buffer and handed to the sink.
struct Collected {
  PixelArena arena;
  std::vector<RgbaFrame> frames;
  const FrameSink* sink = nullptr;
  RgbaFrame reused;
  std::uint32_t count = 0;
  std::uint64_t bytes = 0;
  DecodeBudget budget;
};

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

  const auto width = static_cast<std::uint32_t>(std::max(picture.p.w, 0));
  const auto height = static_cast<std::uint32_t>(std::max(picture.p.h, 0));
  if (passes(width, out.budget.max_width) || passes(height, out.budget.max_height))
    return std::unexpected(too_large_text(width, height));
  if (out.budget.max_frames != 0 && out.count >= out.budget.max_frames)
    return std::unexpected(too_long_text(out.budget.max_frames));
  const std::uint64_t frame_bytes = std::uint64_t{width} * height * 4;
  if (out.bytes + frame_bytes > out.budget.max_bytes) return std::unexpected("decoded clip too large");
  out.bytes += frame_bytes;

  RgbaFrame kept;
  if (!out.sink) {
    kept = RgbaFrame{out.arena.allocate(frame_bytes), width, height};
  } else if (out.reused.pixels.size() != frame_bytes) {
    // The buffer changes only with the picture's size; its first bytes are
    // paid once, not once a frame.
    out.reused = RgbaFrame{PixelBuffer::filled(frame_bytes, 0), width, height};
  } else {
    out.reused.width = width;
    out.reused.height = height;
  }
  RgbaFrame& frame = out.sink ? out.reused : kept;
  YuvPicture yuv;
  yuv.width = width;
  yuv.height = height;
  yuv.bits = picture.p.bpc;
  yuv.layout = layout_of(picture.p.layout);
  for (int i = 0; i < 3; ++i) yuv.planes[i] = picture.data[i];
  yuv.luma_stride = picture.stride[0];
  yuv.chroma_stride = picture.stride[1];
  const bool has_planes =
      yuv.planes[0] && (yuv.layout == ChromaLayout::I400 || (yuv.planes[1] && yuv.planes[2]));
  // A picture with a plane missing is all zero bytes.
  if (has_planes) {
    yuv_to_rgba(yuv, frame.pixels.data());
  } else if (!frame.pixels.empty()) {
    std::memset(frame.pixels.data(), 0, frame.pixels.size());
  }
  ++out.count;
  if (out.sink) {
    if (auto taken = (*out.sink)(frame); !taken) return std::unexpected(std::move(taken.error()));
  } else {
    out.frames.push_back(std::move(kept));
  }
  return true;
}

std::expected<void, std::string> drain(Dav1dContext* decoder, Collected& out) {
  for (;;) {
    auto taken = take_decoded_picture(decoder, out);
    if (!taken) return std::unexpected(std::move(taken.error()));
    if (!*taken) return {};
  }
}

std::expected<void, std::string> send_payload(Dav1dContext* decoder, std::string_view payload,
                                              Collected& out) {
  Dav1dData data{};
  std::uint8_t* buffer = dav1d_data_create(&data, payload.size());
  if (!buffer) return std::unexpected("dav1d_data_create returned null (out of memory?)");
  if (!payload.empty()) std::memcpy(buffer, payload.data(), payload.size());
  for (;;) {
    const int status = dav1d_send_data(decoder, &data);
    if (status == 0) break;
    if (status != kTryAgain) {
      dav1d_data_unref(&data);
      return std::unexpected(fmt::format("dav1d_send_data failed (code {})", status));
    }
    // The decoder wants its output taken before it takes more input.
    auto taken = take_decoded_picture(decoder, out);
    if (!taken || !*taken) {
      dav1d_data_unref(&data);
      if (!taken) return std::unexpected(std::move(taken.error()));
      return std::unexpected("dav1d_send_data stuck on EAGAIN with nothing to drain");
    }
  }
  dav1d_data_unref(&data);
  return drain(decoder, out);
}

}  // namespace

std::uint64_t announced_rgba_bytes(const Tva1Clip& clip) {
  return std::uint64_t{clip.width} * clip.height * 4 * clip.frames.size();
}

namespace {

std::expected<void, std::string> decode_into(std::span<const std::string_view> payloads, DecodeBudget budget,
                                             Collected& out) {
  if (budget.announced_bytes > budget.max_bytes) return std::unexpected("decoded clip too large");
  Dav1dSettings settings;
  dav1d_default_settings(&settings);
  settings.n_threads = 1;
  if (budget.max_width != 0 && budget.max_height != 0)
    settings.frame_size_limit = static_cast<unsigned>(
        std::min<std::uint64_t>(std::uint64_t{budget.max_width} * budget.max_height, UINT_MAX));
  settings.logger.callback = &log_dav1d_message;
  DecoderCloser decoder;
  const int opened = dav1d_open(&decoder.context, &settings);
  if (opened != 0) return std::unexpected(fmt::format("dav1d_open failed (code {})", opened));
  if (!decoder.context) return std::unexpected("dav1d_open reported success but returned no context");

  out.budget = budget;
  for (std::string_view payload : payloads) {
    if (auto sent = send_payload(decoder.context, payload, out); !sent) return std::unexpected(sent.error());
  }
  // Flushing throws buffered pictures away, so they are taken first; with
  // one thread none should be left, but a stream may still hold one back.
  if (auto drained = drain(decoder.context, out); !drained) return std::unexpected(drained.error());
  dav1d_flush(decoder.context);
  return drain(decoder.context, out);
}

}  // namespace

std::expected<std::vector<RgbaFrame>, std::string> decode_av1_frames(
    std::span<const std::string_view> payloads, DecodeBudget budget) {
  Collected out;
  if (auto decoded = decode_into(payloads, budget, out); !decoded) return std::unexpected(decoded.error());
  return std::move(out.frames);
}

std::expected<std::uint32_t, std::string> decode_av1_each(std::span<const std::string_view> payloads,
                                                          const FrameSink& sink, DecodeBudget budget) {
  Collected out;
  out.sink = &sink;
  if (auto decoded = decode_into(payloads, budget, out); !decoded) return std::unexpected(decoded.error());
  return out.count;
}

namespace {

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

std::expected<std::uint32_t, std::string> decode_clip_each(const Tva1Clip& clip, const FrameSink& sink,
                                                           DecodeBudget limits) {
  auto budget = clip_budget(clip, limits);
  if (!budget) return std::unexpected(std::move(budget.error()));
  return decode_av1_each(clip.frames, sink, *budget);
}

}  // namespace tavik::media
