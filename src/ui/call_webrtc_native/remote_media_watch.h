#pragma once
// What a 1:1 peer's received media say of its camera and microphone, from
// running totals read a few times a second. Pure.

#include <cstdint>
#include <optional>
#include <utility>

namespace tavik::call_webrtc_native {

// Whether the peer's media arrive at all: the RTP bytes of webrtcbin's
// statistics, or the sound buffers and frames decoded. The statistics leave
// out a source that came back after a pause (a relay that seats the peer
// again sends on the same stream), so growth of either counts; only when
// both stand still for kStillReadings readings have the media stopped.
class MediaFlowWatch {
 public:
  static constexpr int kStillReadings = 2;

  // One reading of the totals so far; true when media (re)start, false when
  // they stopped.
  std::optional<bool> reading(std::uint64_t rtp_bytes, std::uint64_t decoded);
  bool flowing() const { return flowing_; }

 private:
  std::uint64_t bytes_most_ = 0;
  std::uint64_t decoded_most_ = 0;
  int still_ = 0;
  bool flowing_ = false;
};

// Whether the peer's picture still arrives, from the totals of decoded video
// frames and audio buffers (webrtcbin's statistics leave out a source that
// came back after a pause). A camera turned off sends no video while the
// sound goes on; a peer that went sends neither, which the media flow watch
// reports instead.
class VideoFlowWatch {
 public:
  // Readings without growth before the picture counts as stopped.
  static constexpr int kStillReadings = 2;

  // One reading of the totals received so far; what changed: true when the
  // picture (re)starts, false when it stopped while audio still arrives.
  std::optional<bool> reading(std::uint64_t video_frames, std::uint64_t audio_buffers);
  // The other side sends nothing at all, yet is there (ReportWatch): its
  // picture counts as stopped; true when it counted as on until now.
  bool stopped() { return std::exchange(on_, false); }

 private:
  std::uint64_t video_most_ = 0;
  std::uint64_t audio_most_ = 0;
  int still_ = 0;
  bool on_ = false;
};

// Whether the other side is still there while its media stand still: a
// peer with its camera off and no microphone sends no media at all, yet its
// receiver reports on what it gets from this side keep coming; a peer that
// went sends neither. `reports` is the fingerprint of the latest report
// (RtpStats::reports).
class ReportWatch {
 public:
  // One reading; true when a report came since the last reading while the
  // media stood still for the whole of it.
  bool reading(std::uint64_t reports, bool media_flowing);

 private:
  std::uint64_t last_ = 0;
  bool was_flowing_ = true;
};

// Whether the peer's microphone is muted: a muted track sends digital
// silence, which decodes to samples of 0 (a live microphone's noise floor
// never does), while its packets keep coming.
class MuteWatch {
 public:
  static constexpr int kStillReadings = 2;

  // The totals of decoded audio buffers and of those with a sample beyond
  // ±1 LSB; true when the peer turned silent, false when it sounds again.
  std::optional<bool> reading(std::uint64_t buffers, std::uint64_t audible);

 private:
  std::uint64_t buffers_most_ = 0;
  std::uint64_t audible_most_ = 0;
  int silent_ = 0;
  bool muted_ = false;
};

}  // namespace tavik::call_webrtc_native
