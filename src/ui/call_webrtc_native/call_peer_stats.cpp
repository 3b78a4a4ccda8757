/*
 * Keeps two separate records of a peer's media. One path asks webrtcbin for a snapshot, sorts its
 * RTP entries into audio and video, and lets RtpTotals::fold turn the received packets and bytes
 * into running totals. The other path puts a buffer probe on a decoder's pad, which raises atomic
 * counters on the streaming thread while another thread reads them. The paths share no state, so a
 * failed snapshot leaves the decoded counts untouched.
 */
#include "src/ui/call_webrtc_native/call_peer_stats.h"

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <utility>

#include "src/ui/call_webrtc_native/webrtc_promise.h"

namespace tavik::call_webrtc_native {

namespace {

constexpr double kVideoClockRate = 90000;

// Sound: 1% of full scale; audible: anything beyond ±1 LSB of 16 bits, which
// a muted sender's digital silence never reaches.
constexpr float kLoudLevel = 0.01F;
// The half step sits between two 16-bit values: a sample of 1 gives 1/32768 and stays below, a
// sample of 2 gives 2/32768 and passes.
constexpr float kAudibleLevel = 1.5F / 32768.0F;

// A numeric statistic as `T`, whatever number type webrtcbin gave it; a
// missing or other field reads 0.
template <typename T>
T stat_field(const GstStructure* entry, const char* field) {
  // Borrowed from the entry, so it is not unset here; only the local `number` is.
  const GValue* value = gst_structure_get_value(entry, field);
  if (value == nullptr) return T{};
  GValue number = G_VALUE_INIT;
  g_value_init(&number, std::is_same_v<T, double> ? G_TYPE_DOUBLE : G_TYPE_UINT64);
  T out{};
  // The typed getters below need a value of exactly their type, so a 32-bit 90000, for example, is
  // converted to 90000.0 first.
  if (g_value_type_transformable(G_VALUE_TYPE(value), G_VALUE_TYPE(&number)) &&
      g_value_transform(value, &number)) {
    if constexpr (std::is_same_v<T, double>)
      out = g_value_get_double(&number);
    else
      out = g_value_get_uint64(&number);
  }
  g_value_unset(&number);
  return out;
}

// The largest magnitude of decoded 16-bit or float samples, as a share of
// full scale; 0 for any other format.
float peak_level(GstPad* pad, GstBuffer* buffer) {
  // This returns a new reference, dropped at the end; a pad with no caps yet counts as silent.
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps == nullptr) return 0;
  const gchar* format = gst_structure_get_string(gst_caps_get_structure(caps, 0), "format");
  const std::string_view kind = format != nullptr ? format : "";
  float peak = 0;
  GstMapInfo map;
  if ((kind == "S16LE" || kind == "F32LE") && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    if (kind == "S16LE") {
      // An incomplete last sample is skipped: 5 bytes give samples at 0 and 2 only. The copy
      // avoids reading through a misaligned pointer.
      for (gsize i = 0; i + 1 < map.size; i += 2) {
        std::int16_t sample = 0;
        std::memcpy(&sample, map.data + i, 2);
        // Widening to float before taking the magnitude lets -32768 become exactly 1.0.
        peak = std::max(peak, std::abs(static_cast<float>(sample)) / 32768.0F);
      }
    } else {
      for (gsize i = 0; i + 3 < map.size; i += 4) {
        float sample = 0;
        std::memcpy(&sample, map.data + i, 4);
        peak = std::max(peak, std::abs(sample));
      }
    }
    gst_buffer_unmap(buffer, &map);
  }
  gst_caps_unref(caps);
  return peak;
}

}  // namespace

// Over one bundled transport webrtcbin (1.22) gives every entry the "kind"
// and "codec-id" of one transceiver, so the kind comes from the RTP source's
// clock rate (video runs at 90 kHz, Opus at 48 kHz), and from "kind" only
// while no clock rate is known.
RtpStats read_rtp_stats(GstElement* webrtc) {
  RtpStats out;
  if (webrtc == nullptr) return out;
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc, "get-stats", nullptr, promise);
  const auto reply = await_promise(promise);
  if (!reply || *reply == nullptr) return out;
  GstStructure* stats = *reply;
  for (int i = 0; i < gst_structure_n_fields(stats); ++i) {
    const GValue* value = gst_structure_get_value(stats, gst_structure_nth_field_name(stats, i));
    // Each statistic is a nested structure; other fields of the reply are passed over.
    if (G_VALUE_TYPE(value) != GST_TYPE_STRUCTURE) continue;
    const GstStructure* entry = gst_value_get_structure(value);
    GstWebRTCStatsType type{};
    if (!gst_structure_get(entry, "type", GST_TYPE_WEBRTC_STATS_TYPE, &type, nullptr)) continue;
    const GValue* source = gst_structure_get_value(entry, "gst-rtpsource-stats");
    if (type == GST_WEBRTC_STATS_REMOTE_INBOUND_RTP) {
      // The other side's report on one of this side's streams, as its
      // source's last report block holds it.
      if (source == nullptr || G_VALUE_TYPE(source) != GST_TYPE_STRUCTURE) continue;
      const GstStructure* reporter = gst_value_get_structure(source);
      gboolean have_report = FALSE;
      // Starting from 0, sequence 10, last report 2 and delay 3 give 1310 + 14 + 3 = 1327, and a
      // second entry multiplies that before adding its own. The unsigned sum may wrap or drop, so
      // only a change in it means something, not its size.
      if (gst_structure_get_boolean(reporter, "have-rb", &have_report) && have_report)
        out.reports = out.reports * 1'000'003 +
                      stat_field<std::uint64_t>(reporter, "rb-exthighestseq") * 131 +
                      stat_field<std::uint64_t>(reporter, "rb-lsr") * 7 +
                      stat_field<std::uint64_t>(reporter, "rb-dlsr");
      continue;
    }
    if (type != GST_WEBRTC_STATS_INBOUND_RTP && type != GST_WEBRTC_STATS_OUTBOUND_RTP) continue;
    const double clock_rate = source != nullptr && G_VALUE_TYPE(source) == GST_TYPE_STRUCTURE
                                  ? stat_field<double>(gst_value_get_structure(source), "clock-rate")
                                  : 0;
    const char* kind = gst_structure_get_string(entry, "kind");
    RtpFlow* flow = nullptr;
    // 90000 is exact in a double, so equality is enough; every other positive rate counts as
    // audio.
    if (clock_rate > 0) {
      flow = clock_rate == kVideoClockRate ? &out.video : &out.audio;
    } else if (kind != nullptr && (std::string_view(kind) == "audio" || std::string_view(kind) == "video")) {
      flow = std::string_view(kind) == "audio" ? &out.audio : &out.video;
    } else {
      continue;
    }
    if (type == GST_WEBRTC_STATS_INBOUND_RTP) {
      flow->inbound = true;
      flow->packets_received += stat_field<std::uint64_t>(entry, "packets-received");
      flow->bytes_received += stat_field<std::uint64_t>(entry, "bytes-received");
      flow->jitter_s = std::max(flow->jitter_s, stat_field<double>(entry, "jitter"));
    } else {
      flow->bytes_sent += stat_field<std::uint64_t>(entry, "bytes-sent");
    }
  }
  // The entries and their strings point into this structure, so it is freed only after the loop.
  gst_structure_free(stats);
  return out;
}

// Only received packets and bytes are replaced by totals; jitter, bytes sent, the inbound flag and
// the reports pass through as read.
RtpStats RtpTotals::fold(RtpStats reading) {
  const auto fold_one = [](RunningTotals& totals, RtpFlow& flow) {
    const ReceivedMedia held = totals.add({flow.packets_received, flow.bytes_received, 0, 0, 0});
    flow.packets_received = held.packets_received;
    flow.bytes_received = held.bytes_received;
  };
  fold_one(audio_, reading.audio);
  fold_one(video_, reading.video);
  return reading;
}

// One per probe, holding a share of the counters so that they outlive the peer for as long as the
// probe can still run.
struct DecodedCounters::Target {
  std::shared_ptr<DecodedCounters> counters;
  bool audio = true;
};

// The values fill PeerCounters by position, so this order must match its fields. Each is loaded on
// its own, so a buffer arriving in between may show in one count and not in another.
PeerCounters DecodedCounters::read() const {
  return {audio_buffers_.load(), video_frames_.load(), loud_audio_buffers_.load(),
          audible_audio_buffers_.load()};
}

void DecodedCounters::count_at(GstPad* pad, std::shared_ptr<DecodedCounters> counters, bool audio) {
  const auto count = [](GstPad* at, GstPadProbeInfo* info, gpointer data) -> GstPadProbeReturn {
    const auto* target = static_cast<Target*>(data);
    DecodedCounters& counted = *target->counters;
    (target->audio ? counted.audio_buffers_ : counted.video_frames_).fetch_add(1, std::memory_order_relaxed);
    if (!target->audio) return GST_PAD_PROBE_OK;
    const float peak = peak_level(at, GST_PAD_PROBE_INFO_BUFFER(info));
    // The levels nest: a peak of 0.005 is audible but not loud, while 0.02 raises both counts.
    if (peak >= kLoudLevel) counted.loud_audio_buffers_.fetch_add(1, std::memory_order_relaxed);
    if (peak >= kAudibleLevel) counted.audible_audio_buffers_.fetch_add(1, std::memory_order_relaxed);
    return GST_PAD_PROBE_OK;
  };
  // The probe owns the Target, and the destroy callback deletes it when the probe goes away.
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, count, new Target{std::move(counters), audio},
                    [](gpointer data) { delete static_cast<Target*>(data); });
}

}  // namespace tavik::call_webrtc_native
