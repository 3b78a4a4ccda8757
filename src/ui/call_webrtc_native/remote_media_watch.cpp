/*
 * Turns repeated readings of running totals into single announcements of a change. The media,
 * picture and mute watches remember the highest totals seen and count the readings without growth,
 * while the report watch looks for a changed fingerprint between two readings without media.
 */
#include "src/ui/call_webrtc_native/remote_media_watch.h"

#include <algorithm>

namespace tavik::call_webrtc_native {

std::optional<bool> MediaFlowWatch::reading(std::uint64_t rtp_bytes, std::uint64_t decoded) {
  const bool grew = rtp_bytes > bytes_most_ || decoded > decoded_most_;
  // The peak is kept, not the latest total, so after 2400 a fall to 1000 is no growth, nor is a
  // climb back until it passes 2400.
  bytes_most_ = std::max(bytes_most_, rtp_bytes);
  decoded_most_ = std::max(decoded_most_, decoded);
  if (grew) {
    still_ = 0;
    if (flowing_) return std::nullopt;
    flowing_ = true;
    return true;
  }
  if (!flowing_ || ++still_ < kStillReadings) return std::nullopt;
  flowing_ = false;
  return false;
}

std::optional<bool> VideoFlowWatch::reading(std::uint64_t video_frames, std::uint64_t audio_buffers) {
  const bool audio_grew = audio_buffers > audio_most_;
  if (audio_grew) audio_most_ = audio_buffers;
  if (video_frames > video_most_) {
    video_most_ = video_frames;
    still_ = 0;
    if (on_) return std::nullopt;
    on_ = true;
    return true;
  }
  // Still readings count even while the audio stands still too, so once enough have passed, the
  // first reading with new audio tells the stop.
  if (!on_ || ++still_ < kStillReadings || !audio_grew) return std::nullopt;
  on_ = false;
  return false;
}

bool ReportWatch::reading(std::uint64_t reports, bool media_flowing) {
  // A report counted while media still flowed at the reading before may
  // have been the last of a peer that went since.
  const bool came = reports != last_ && reports != 0 && !media_flowing && !was_flowing_;
  last_ = reports;
  was_flowing_ = media_flowing;
  return came;
}

std::optional<bool> MuteWatch::reading(std::uint64_t buffers, std::uint64_t audible) {
  const bool heard = audible > audible_most_;
  const bool came = buffers > buffers_most_;
  audible_most_ = std::max(audible_most_, audible);
  buffers_most_ = std::max(buffers_most_, buffers);
  if (heard) {
    silent_ = 0;
    if (!muted_) return std::nullopt;
    muted_ = false;
    return false;
  }
  // A reading without new buffers neither adds to the silent count nor clears it.
  if (!came || muted_ || ++silent_ < kStillReadings) return std::nullopt;
  muted_ = true;
  return true;
}

}  // namespace tavik::call_webrtc_native
