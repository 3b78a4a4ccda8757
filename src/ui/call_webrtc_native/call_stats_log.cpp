#include "src/ui/call_webrtc_native/call_stats_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <utility>

#include "veltra/logging.h"

namespace tavik::call_webrtc_native {

namespace {

nlohmann::ordered_json media_json(const ReceivedMedia& media, bool audio) {
  nlohmann::ordered_json out = {{"packets_received", media.packets_received},
                                {"bytes_received", media.bytes_received},
                                {"decoded", media.decoded},
                                // To the microsecond: finer digits are noise.
                                {"jitter_ms", std::round(media.jitter_ms * 1000) / 1000}};
  if (audio) out["loud"] = media.loud;
  return out;
}

}  // namespace

ReceivedMedia RunningTotals::add(const ReceivedMedia& reading) {
  const auto fold = [](std::uint64_t& base, std::uint64_t& last, std::uint64_t now) {
    if (now >= last) {
      last = now;
    } else if (now > 0) {
      // A source counting again from 0.
      base += last;
      last = now;
    }
    // 0 below the last: the stream is left out of this reading; it holds.
    return base + last;
  };
  ReceivedMedia out = reading;
  out.packets_received = fold(base_.packets_received, last_.packets_received, reading.packets_received);
  out.bytes_received = fold(base_.bytes_received, last_.bytes_received, reading.bytes_received);
  out.decoded = fold(base_.decoded, last_.decoded, reading.decoded);
  out.loud = fold(base_.loud, last_.loud, reading.loud);
  return out;
}

std::string call_stats_line(const CallStatsLine& line) {
  const nlohmann::ordered_json out = {{"at_ms", line.at_ms},
                                      {"peer", line.peer},
                                      {"kind", line.kind},
                                      {"state", line.state},
                                      {"audio", media_json(line.audio, true)},
                                      {"video", media_json(line.video, false)},
                                      {"tick_latency_ms", line.tick_latency_ms}};
  return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
}

int next_call_stats_peer() {
  static std::atomic<int> last{0};
  return ++last;
}

CallStatsFile::CallStatsFile(std::string path) : path_(std::move(path)) {
  fd_ = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) warn_once("cannot open", errno);
}

CallStatsFile::~CallStatsFile() {
  if (fd_ >= 0) ::close(fd_);
}

void CallStatsFile::append(std::string_view line) {
  if (fd_ < 0) return;
  ssize_t written = -1;
  do {
    written = ::write(fd_, line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  if (written < 0) {
    warn_once("cannot write", errno);
  } else if (static_cast<std::size_t>(written) != line.size()) {
    warn_once("cannot write", ENOSPC);
  }
}

void CallStatsFile::warn_once(const char* what, int error) {
  if (std::exchange(warned_, true)) return;
  veltra::log::logger("calls")->warn("[native-webrtc] call statistics: {} {}: {}", what, path_,
                                     std::strerror(error));
}

}  // namespace tavik::call_webrtc_native
