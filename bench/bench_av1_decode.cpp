// AV1 clip decoding to RGBA beside dav1d's own command-line decoder on the
// same streams, in the same run. The clips (300 frames at 430×240, 640×360
// and 1280×720, a scrolling texture with a moving square) are made here by
// aomenc; the baseline is `dav1d --threads 1 --muxer null`, whose decode
// alone is the floor: what the client adds over it is the conversion to
// RGBA and what it does with the frames. Ours is timed twice: each frame
// handed on as it is converted into one reused buffer (`decode_av1_each`,
// the clip player's path, which writes each frame to its blob as it comes),
// and every frame kept (`decode_av1_frames`), which touches 4 bytes of
// fresh memory per pixel. Each side runs 5 times; the medians are compared
// as frames per second, ours against the rate dav1d reports itself
// (target: streamed ≥ 0.9 × dav1d; a miss is printed, not an error). dav1d's
// wall-clock rate is printed beside it. The conversion is also timed alone,
// in megapixels per second.
//
//   build/bench/bench_av1_decode [--frames N]
//
// Needs aomenc (aom-tools) and dav1d on the PATH.

#include <fmt/core.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <expected>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "src/media/av1_decode/av1_decode.h"
#include "src/media/av1_decode/yuv_to_rgba.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

struct Size {
  int width, height;
};

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// A Y4M clip in 8-bit 4:2:0: a diagonal texture scrolling right and a bright
// square moving down, so the encoder has motion and detail to code.
void write_y4m(const fs::path& path, Size size, int frames) {
  std::ofstream out(path, std::ios::binary);
  out << fmt::format("YUV4MPEG2 W{} H{} F30:1 Ip A1:1 C420jpeg\n", size.width, size.height);
  const int cw = (size.width + 1) / 2, ch = (size.height + 1) / 2;
  std::vector<std::uint8_t> luma(static_cast<std::size_t>(size.width) * size.height);
  std::vector<std::uint8_t> chroma(static_cast<std::size_t>(cw) * ch);
  for (int n = 0; n < frames; ++n) {
    out << "FRAME\n";
    for (int y = 0; y < size.height; ++y) {
      for (int x = 0; x < size.width; ++x) {
        const int u = x - 2 * n;
        int value =
            128 + static_cast<int>(60 * std::sin((u + y) * 0.07) + 30 * std::sin(u * 0.31 - y * 0.11));
        const int top = (n * 3) % std::max(size.height - size.height / 4, 1);
        if (y >= top && y < top + size.height / 4 && x >= size.width / 3 &&
            x < size.width / 3 + size.width / 5)
          value = 230;
        luma[static_cast<std::size_t>(y) * size.width + x] =
            static_cast<std::uint8_t>(std::clamp(value, 16, 235));
      }
    }
    out.write(reinterpret_cast<const char*>(luma.data()), static_cast<std::streamsize>(luma.size()));
    for (int plane = 0; plane < 2; ++plane) {
      for (int y = 0; y < ch; ++y)
        for (int x = 0; x < cw; ++x)
          chroma[static_cast<std::size_t>(y) * cw + x] = static_cast<std::uint8_t>(
              plane == 0 ? 64 + (x * 128) / std::max(cw, 1) : 192 - ((y + n) % ch * 128) / ch);
      out.write(reinterpret_cast<const char*>(chroma.data()), static_cast<std::streamsize>(chroma.size()));
    }
  }
}

// The temporal units of an IVF file.
std::vector<std::string> read_ivf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string data{std::istreambuf_iterator<char>(in), {}};
  std::vector<std::string> frames;
  if (data.size() < 32 || !data.starts_with("DKIF")) return frames;
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= std::uint32_t{static_cast<std::uint8_t>(data[at + i])} << (8 * i);
    return v;
  };
  std::size_t at = static_cast<std::uint8_t>(data[6]) | (static_cast<std::uint8_t>(data[7]) << 8);
  while (at + 12 <= data.size()) {
    const std::uint32_t size = u32(at);
    at += 12;
    if (at + size > data.size()) break;
    frames.push_back(data.substr(at, size));
    at += size;
  }
  return frames;
}

struct Baseline {
  double seconds = 0;  // median wall time of the whole run
  double own_fps = 0;  // median of what dav1d itself reports
};

Baseline time_dav1d(const fs::path& ivf, const fs::path& scratch) {
  std::vector<double> walls, fps;
  const fs::path log = scratch / "dav1d.log";
  const std::string command =
      fmt::format("dav1d --threads 1 --muxer null -o /dev/null -i '{}' 2>'{}'", ivf.string(), log.string());
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0) return {};
    walls.push_back(seconds_since(start));
    // "Decoded 300/300 frames (100.0%) - 123.45/30.00 fps (4.11x)"; the
    // progress lines before it end in carriage returns.
    std::ifstream in(log);
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    const auto last = text.rfind("Decoded ");
    const auto dash = last == std::string::npos ? last : text.find(" - ", last);
    if (dash != std::string::npos) fps.push_back(std::atof(text.c_str() + dash + 3));
  }
  return {median(walls), fps.empty() ? 0 : median(fps)};
}

// Every frame kept (`decode_av1_frames`), or each handed to a sink that
// reads one byte of it and lets it go (`decode_av1_each`).
double time_ours(const std::vector<std::string>& payloads, bool streamed, std::size_t& frames_out) {
  std::vector<std::string_view> views(payloads.begin(), payloads.end());
  std::vector<double> times;
  volatile std::uint8_t seen = 0;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    std::expected<std::size_t, std::string> count;
    if (streamed) {
      count = tavik::media::decode_av1_each(
          views, [&](const tavik::media::RgbaFrame& frame) -> std::expected<void, std::string> {
            if (!frame.pixels.empty()) seen = frame.pixels[frame.pixels.size() / 2];
            return {};
          });
    } else if (auto frames = tavik::media::decode_av1_frames(views)) {
      count = frames->size();
    } else {
      count = std::unexpected(frames.error());
    }
    times.push_back(seconds_since(start));
    if (!count) {
      fmt::print(stderr, "decode failed: {}\n", count.error());
      return 0;
    }
    frames_out = *count;
  }
  return median(times);
}

// The conversion alone over `frames` pictures of the size, in MPix/s.
double conversion_mpix(Size size, int frames) {
  const int cw = (size.width + 1) / 2, ch = (size.height + 1) / 2;
  std::vector<std::uint8_t> y(static_cast<std::size_t>(size.width) * size.height), u(cw * ch), v(cw * ch);
  for (std::size_t i = 0; i < y.size(); ++i) y[i] = static_cast<std::uint8_t>(i * 7);
  for (std::size_t i = 0; i < u.size(); ++i)
    u[i] = static_cast<std::uint8_t>(i * 3), v[i] = static_cast<std::uint8_t>(i * 5);
  std::vector<std::uint8_t> out(y.size() * 4);
  tavik::media::YuvPicture p;
  p.width = size.width;
  p.height = size.height;
  p.planes[0] = y.data();
  p.planes[1] = u.data();
  p.planes[2] = v.data();
  p.luma_stride = size.width;
  p.chroma_stride = cw;
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    for (int n = 0; n < frames; ++n) tavik::media::yuv_to_rgba(p, out.data());
    times.push_back(seconds_since(start));
  }
  return static_cast<double>(size.width) * size.height * frames / median(times) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 300;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::string_view(argv[i]) == "--frames") frames = std::atoi(argv[i + 1]);
  char pattern[] = "/tmp/bench_av1_decode_XXXXXX";
  if (!::mkdtemp(pattern)) return 1;
  const fs::path scratch = pattern;
  bool all_met = true, streamed_met = true;
  fmt::print("{:>10} {:>7} {:>10} {:>10} {:>10} {:>10} {:>7} {:>9} {:>14}\n", "size", "frames", "kept fps",
             "streamed", "dav1d own", "dav1d wall", "kept ×", "stream ×", "convert MPix/s");
  for (Size size : {Size{430, 240}, Size{640, 360}, Size{1280, 720}}) {
    const fs::path y4m = scratch / "clip.y4m", ivf = scratch / "clip.ivf";
    write_y4m(y4m, size, frames);
    const std::string encode = fmt::format(
        "aomenc --rt --cpu-used=10 --end-usage=q --cq-level=30 --limit={} --ivf -o '{}' '{}' >/dev/null 2>&1",
        frames, ivf.string(), y4m.string());
    if (std::system(encode.c_str()) != 0) {
      fmt::print(stderr, "aomenc failed for {}x{}\n", size.width, size.height);
      return 1;
    }
    const std::vector<std::string> payloads = read_ivf(ivf);
    const Baseline baseline = time_dav1d(ivf, scratch);
    std::size_t decoded = 0, streamed_count = 0;
    const double ours = time_ours(payloads, false, decoded);
    const double streamed = time_ours(payloads, true, streamed_count);
    if (baseline.seconds <= 0 || baseline.own_fps <= 0 || ours <= 0 || streamed <= 0) return 1;
    const double ours_fps = static_cast<double>(decoded) / ours;
    const double streamed_fps = static_cast<double>(streamed_count) / streamed;
    const double dav1d_fps = static_cast<double>(payloads.size()) / baseline.seconds;
    const double ratio = ours_fps / baseline.own_fps;
    const double streamed_ratio = streamed_fps / baseline.own_fps;
    all_met = all_met && ratio >= 0.9;
    streamed_met = streamed_met && streamed_ratio >= 0.9;
    fmt::print("{:>10} {:>7} {:>10.1f} {:>10.1f} {:>10.1f} {:>10.1f} {:>7.2f} {:>9.2f} {:>14.0f}\n",
               fmt::format("{}x{}", size.width, size.height), decoded, ours_fps, streamed_fps,
               baseline.own_fps, dav1d_fps, ratio, streamed_ratio, conversion_mpix(size, frames));
  }
  fmt::print(
      "ratio: ours / the fps dav1d reports itself (`dav1d --threads 1 --muxer null`, medians of {} runs;\n"
      "its wall time also counts the process start): target >= 0.90 streamed (the player's path): {}; "
      "kept: {}\n",
      kRuns, streamed_met ? "met" : "missed", all_met ? "met" : "missed");
  fs::remove_all(scratch);
  return 0;
}
