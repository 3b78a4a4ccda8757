// AV1 clip decoding to RGBA beside dav1d's own command-line decoder on the
// same streams, in the same run. The clips (300 frames at 430×240, 640×360
// and 854×480, the largest the clip player plays; a scrolling texture with a
// moving square) are made here by aomenc; the baseline is
// `dav1d --threads 1 --muxer null`, whose decode alone is the floor: what
// the client adds over it is the conversion to RGBA and what it does with
// the frames. Ours is timed twice: the player's path as the program runs it
// (the clip opened as the player opens it, `ClipFrameSource` under the
// player's limits, then every frame asked for in turn as the page's loop
// asks the host for it, each decoded and converted straight into a new
// answer body, and the 204 past the last), and the decode alone, each frame
// converted into one reused buffer and let go (`decode_av1_each`). Each side
// runs 7 times, the three taking turns within each run; ours is compared in
// frames per second against the rate dav1d reports itself in the same run,
// and the ratio printed is the median of the runs' ratios (target: the
// player's path >= 0.9 x dav1d; a miss is printed, not an error). dav1d's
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
#include "src/media/av1_decode/clip_frames.h"
#include "src/media/av1_decode/yuv_to_rgba.h"
#include "src/ui/chat_view/av1_fallback_video/clip_player_task.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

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

struct Dav1dRun {
  double seconds = 0;  // wall time of the whole run
  double own_fps = 0;  // what dav1d itself reports
};

Dav1dRun run_dav1d(const fs::path& ivf, const fs::path& scratch) {
  const fs::path log = scratch / "dav1d.log";
  const std::string command =
      fmt::format("dav1d --threads 1 --muxer null -o /dev/null -i '{}' 2>'{}'", ivf.string(), log.string());
  const auto start = Clock::now();
  if (std::system(command.c_str()) != 0) return {};
  const double seconds = seconds_since(start);
  // "Decoded 300/300 frames (100.0%) - 123.45/30.00 fps (4.11x)"; the
  // progress lines before it end in carriage returns.
  std::ifstream in(log);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  const auto last = text.rfind("Decoded ");
  const auto dash = last == std::string::npos ? last : text.find(" - ", last);
  return {seconds, dash == std::string::npos ? 0 : std::atof(text.c_str() + dash + 3)};
}

void append_u32(std::string& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// The payloads in a TVA1 container, as the player downloads a clip.
std::string tva1_of(const std::vector<std::string>& payloads, Size size) {
  std::string out = "TVA1";
  out.push_back(1);
  for (int side : {size.width, size.height}) {
    out.push_back(static_cast<char>(side & 0xff));
    out.push_back(static_cast<char>(side >> 8));
  }
  append_u32(out, 30);
  append_u32(out, 1);
  append_u32(out, static_cast<std::uint32_t>(payloads.size()));
  for (const std::string& payload : payloads) {
    append_u32(out, static_cast<std::uint32_t>(payload.size()));
    out += payload;
  }
  return out;
}

// One round of the player: the clip opened (on the pool, in the program),
// then each frame asked for as the host's route asks for it, into the
// answer's body, until the clip has none. The frames given.
std::expected<std::size_t, std::string> player_round(const std::string& tva1) {
  using tavik::chat_view::av1_fallback_video::kClipPlayerLimits;
  auto source = tavik::media::ClipFrameSource::open(tva1, kClipPlayerLimits);
  if (!source) return std::unexpected(source.error());
  std::size_t given = 0;
  for (std::uint32_t index = 0;; ++index) {
    std::string body;  // a new answer each time, as the route makes it
    auto frame = (*source)->frame(index, body);
    if (!frame) return std::unexpected(frame.error());
    if (!*frame) return given;
    ++given;
  }
}

// The player's path (`player_round`), or each frame handed to a sink that
// reads one byte of it and lets it go (`decode_av1_each`): frames a second,
// 0 on a failure.
double run_ours(const std::vector<std::string>& payloads, const std::string& tva1, bool player,
                std::size_t& frames_out) {
  std::vector<std::string_view> views(payloads.begin(), payloads.end());
  volatile std::uint8_t seen = 0;
  const auto start = Clock::now();
  std::expected<std::size_t, std::string> count;
  if (player) {
    count = player_round(tva1);
  } else {
    count = tavik::media::decode_av1_each(
        views, [&](const tavik::media::RgbaFrame& frame) -> std::expected<void, std::string> {
          if (!frame.pixels.empty()) seen = frame.pixels[frame.pixels.size() / 2];
          return {};
        });
  }
  const double seconds = seconds_since(start);
  if (!count) {
    fmt::print(stderr, "decode failed: {}\n", count.error());
    return 0;
  }
  frames_out = *count;
  return static_cast<double>(*count) / seconds;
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
  bool player_met = true;
  fmt::print("{:>10} {:>7} {:>10} {:>10} {:>10} {:>10} {:>9} {:>9} {:>14}\n", "size", "frames", "player fps",
             "decode", "dav1d own", "dav1d wall", "player ×", "decode ×", "convert MPix/s");
  for (Size size : {Size{430, 240}, Size{640, 360}, Size{854, 480}}) {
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
    const std::string tva1 = tva1_of(payloads, size);
    // The three sides one after another in each run, so that each run's
    // ratios compare runs under the same load.
    std::vector<double> player_fps, decode_fps, own_fps, wall_fps, player_ratios, decode_ratios;
    std::size_t played = 0, decoded = 0;
    for (int run = 0; run < kRuns; ++run) {
      const Dav1dRun baseline = run_dav1d(ivf, scratch);
      const double player = run_ours(payloads, tva1, true, played);
      const double decode = run_ours(payloads, tva1, false, decoded);
      if (baseline.seconds <= 0 || baseline.own_fps <= 0 || player <= 0 || decode <= 0) return 1;
      player_fps.push_back(player);
      decode_fps.push_back(decode);
      own_fps.push_back(baseline.own_fps);
      wall_fps.push_back(static_cast<double>(payloads.size()) / baseline.seconds);
      player_ratios.push_back(player / baseline.own_fps);
      decode_ratios.push_back(decode / baseline.own_fps);
    }
    const double player_ratio = median(player_ratios);
    const double decode_ratio = median(decode_ratios);
    player_met = player_met && player_ratio >= 0.9;
    fmt::print("{:>10} {:>7} {:>10.1f} {:>10.1f} {:>10.1f} {:>10.1f} {:>9.2f} {:>9.2f} {:>14.0f}\n",
               fmt::format("{}x{}", size.width, size.height), played, median(player_fps), median(decode_fps),
               median(own_fps), median(wall_fps), player_ratio, decode_ratio, conversion_mpix(size, frames));
  }
  fmt::print(
      "rates: medians of {} runs; ratio: the median of each run's ours / the fps dav1d reports itself in\n"
      "that run (`dav1d --threads 1 --muxer null`; its wall time also counts the process start):\n"
      "target >= 0.90 for the player's path: {}\n",
      kRuns, player_met ? "met" : "missed");
  fs::remove_all(scratch);
  return 0;
}
