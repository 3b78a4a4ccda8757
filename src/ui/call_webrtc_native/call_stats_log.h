#pragma once
// The call statistics log: while a peer is open, the engine appends one JSON
// line a second for it to a file the host names (TAVIK_CALL_STATS), so a
// test or a measurement can read what a call really received. One line:
//
//   {"at_ms": <wall-clock Unix ms>, "peer": <the peer's number in this process, from 1>,
//    "kind": "p2p"|"sfu"|"sfufallback", "state": <connection state: "new", "connecting",
//    "connected", "disconnected", "failed" or "closed">,
//    "audio": {"packets_received": n, "bytes_received": n, "decoded": n, "jitter_ms": x, "loud": n},
//    "video": {the same four, without "loud"},
//    "tick_latency_ms": <how many ms after its due time the main loop ran this line's timer>}
//
// Packets and bytes are summed over the kind's inbound RTP streams, jitter is
// the largest of theirs (0 where none is reported); "decoded" counts the
// audio buffers and video frames out of the decoders, "loud" the audio
// buffers with a sample at 1% of full scale or more (a muted sender's
// silence adds none). Every count is a total
// since the peer was opened. Main thread.

#include <cstdint>
#include <string>
#include <string_view>

namespace tavik::call_webrtc_native {

// What a peer received of one kind of media.
struct ReceivedMedia {
  std::uint64_t packets_received = 0;
  std::uint64_t bytes_received = 0;
  std::uint64_t decoded = 0;
  double jitter_ms = 0;
  std::uint64_t loud = 0;  // audio only
};

struct CallStatsLine {
  std::int64_t at_ms = 0;
  int peer = 0;
  std::string kind;
  std::string state;
  ReceivedMedia audio;
  ReceivedMedia video;
  std::int64_t tick_latency_ms = 0;
};

// Totals since the peer opened, from readings of webrtcbin's statistics.
// webrtcbin leaves a stream out once its source times out (a camera turned
// off, a quiet peer) and counts a source that comes back from 0 again: a
// count read as 0 holds, and one that falls below its last value adds that
// value to a base, so the totals never fall and rise again with the new
// source.
class RunningTotals {
 public:
  // The totals after `reading`; the jitter is the reading's.
  ReceivedMedia add(const ReceivedMedia& reading);

 private:
  ReceivedMedia base_;
  ReceivedMedia last_;
};

// The line as JSON, ended by a newline.
std::string call_stats_line(const CallStatsLine& line);

// A new peer number, unique in this process.
int next_call_stats_peer();

// The log file, opened for appending. A file that cannot be opened or
// written is reported once in the log and then ignored: the call goes on.
class CallStatsFile {
 public:
  explicit CallStatsFile(std::string path);
  ~CallStatsFile();
  CallStatsFile(const CallStatsFile&) = delete;
  CallStatsFile& operator=(const CallStatsFile&) = delete;

  // Appends `line` with one write, so lines of several peers never mix.
  void append(std::string_view line);

 private:
  void warn_once(const char* what, int error);

  std::string path_;
  int fd_ = -1;
  bool warned_ = false;
};

}  // namespace tavik::call_webrtc_native
