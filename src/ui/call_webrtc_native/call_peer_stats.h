#pragma once
// What a call peer received: webrtcbin's RTP statistics per kind of media,
// folded into totals that never fall, and the sound buffers and frames its
// decoders gave, counted on the streaming threads.

#include <atomic>
#include <cstdint>
#include <memory>

#include "src/ui/call_webrtc_native/call_stats_log.h"

typedef struct _GstElement GstElement;
typedef struct _GstPad GstPad;

namespace tavik::call_webrtc_native {

// What webrtcbin's statistics say of one kind of media.
struct RtpFlow {
  bool inbound = false;  // an inbound RTP statistic exists
  std::uint64_t packets_received = 0;
  std::uint64_t bytes_received = 0;
  double jitter_s = 0;  // the largest of the inbound streams'
  std::uint64_t bytes_sent = 0;
};
struct RtpStats {
  RtpFlow audio;
  RtpFlow video;
  // The report blocks the other side last sent about this side's streams
  // (highest sequence number, last sender report and its delay), folded
  // into one number that changes with every new report; 0 before any.
  std::uint64_t reports = 0;
};

// Reads webrtcbin's statistics once: the inbound and outbound RTP entries
// summed per kind, and the other side's reports on this side's streams
// (remote-inbound entries). A failing read or a missing field counts as zero.
RtpStats read_rtp_stats(GstElement* webrtc);

// The received packets and bytes as totals since the peer opened: a stream
// left out of a reading, or counting again with a new source, never makes
// them fall (RunningTotals).
class RtpTotals {
 public:
  RtpStats fold(RtpStats reading);

 private:
  RunningTotals audio_;
  RunningTotals video_;
};

// What one peer received and decoded so far.
struct PeerCounters {
  std::uint64_t audio_buffers = 0;
  std::uint64_t video_frames = 0;
  // Audio buffers with a sample at 1% of full scale or more: a muted
  // sender's silence adds none.
  std::uint64_t loud_audio_buffers = 0;
  // Audio buffers with anything beyond ±1 LSB of 16 bits, which a muted
  // sender's digital silence never reaches.
  std::uint64_t audible_audio_buffers = 0;
};

// The decoders' counts, written by the streaming threads.
class DecodedCounters {
 public:
  PeerCounters read() const;
  // Counts every buffer that passes `pad` (decoded sound, or decoded frames).
  static void count_at(GstPad* pad, std::shared_ptr<DecodedCounters> counters, bool audio);

 private:
  struct Target;
  std::atomic<std::uint64_t> audio_buffers_{0};
  std::atomic<std::uint64_t> loud_audio_buffers_{0};
  std::atomic<std::uint64_t> audible_audio_buffers_{0};
  std::atomic<std::uint64_t> video_frames_{0};
};

}  // namespace tavik::call_webrtc_native
