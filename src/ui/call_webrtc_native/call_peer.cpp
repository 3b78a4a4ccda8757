/*
 * Runs one peer connection of a call as a GStreamer pipeline around webrtcbin. Opening a peer
 * configures webrtcbin, connects its signals and starts the pipeline; local tracks are attached
 * later from the shared capture, and offers, answers and candidates pass through the methods in
 * between. Signals from streaming threads are posted to the main thread, where the state lives and
 * events are emitted. Periodic tasks read the counters for the stats file and for changes in the
 * other side's media. These tasks hold the peer weakly, so closing or dropping it ends them.
 */
#include "src/ui/call_webrtc_native/call_peer.h"

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/sdp/sdp.h>
#include <gst/webrtc/webrtc.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "src/ui/call_webrtc_native/call_frames.h"
#include "src/ui/call_webrtc_native/ice_urls.h"
#include "src/ui/call_webrtc_native/remote_media_watch.h"
#include "src/ui/call_webrtc_native/webrtc_promise.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"
#include "veltra/time.h"

namespace tavik::call_webrtc_native {

namespace {

auto peer_log() { return veltra::log::logger("calls"); }

// A probe that fails takes all three rounds, 3 × 2500 ms, so it reports after about 7.5 seconds.
constexpr int kProbeRounds = 3;
constexpr std::int64_t kProbeWaitMs = 2500;
constexpr std::int64_t kStatsPeriodMs = 1000;
// How often a 1:1 peer looks whether the other side's media still arrive
// (MediaFlowWatch says after how many looks without growth they stopped).
constexpr std::int64_t kFlowCheckMs = 700;

// The switch has no default, so the compiler can point out a state that is not handled; a value
// outside the enum reads as "new".
const char* connection_state_word(GstWebRTCPeerConnectionState state) {
  switch (state) {
    case GST_WEBRTC_PEER_CONNECTION_STATE_NEW:
      return "new";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTING:
      return "connecting";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CONNECTED:
      return "connected";
    case GST_WEBRTC_PEER_CONNECTION_STATE_DISCONNECTED:
      return "disconnected";
    case GST_WEBRTC_PEER_CONNECTION_STATE_FAILED:
      return "failed";
    case GST_WEBRTC_PEER_CONNECTION_STATE_CLOSED:
      return "closed";
  }
  return "new";
}

// Collects the mid of each m-line and the stream each mid belongs to. A line without a mid still
// gets an empty entry, so that an index into `mids` stays the m-line index that candidates use.
MediaLines media_lines(const GstSDPMessage* sdp) {
  MediaLines out;
  for (guint i = 0; i < gst_sdp_message_medias_len(sdp); ++i) {
    const GstSDPMedia* media = gst_sdp_message_get_media(sdp, i);
    const char* mid = gst_sdp_media_get_attribute_val(media, "mid");
    out.mids.emplace_back(mid != nullptr ? mid : "");
    // "a=msid:<stream> <track>", or "a=ssrc:<n> msid:<stream> <track>" as webrtcbin writes it.
    std::string stream;
    if (const char* msid = gst_sdp_media_get_attribute_val(media, "msid")) stream = msid;
    // Runs only while no stream is found, so a plain msid attribute wins over the ssrc form.
    for (guint a = 0; stream.empty() && a < gst_sdp_media_attributes_len(media); ++a) {
      const GstSDPAttribute* attribute = gst_sdp_media_get_attribute(media, a);
      if (attribute->key == nullptr || attribute->value == nullptr ||
          std::string_view(attribute->key) != "ssrc")
        continue;
      const std::string_view value(attribute->value);
      // The 6 is the length of " msid:". For "123 msid:s1 t1" the match is at 3, the rest from 9
      // is "s1 t1", and the cut at the space below leaves "s1".
      if (const auto at = value.find(" msid:"); at != std::string_view::npos) stream = value.substr(at + 6);
    }
    stream = stream.substr(0, stream.find(' '));
    // A "-" in place of the stream id means that the track belongs to no stream, so it gets no
    // entry.
    if (mid != nullptr && !stream.empty() && stream != "-") out.stream_by_mid[mid] = stream;
  }
  return out;
}

// The handlers' data: the peer, weakly, freed with the handler.
gpointer weak_box(const std::weak_ptr<CallPeer>& peer) { return new std::weak_ptr<CallPeer>(peer); }
// GLib calls this when the handler is disconnected or webrtcbin goes, which is why each handler
// needs a box of its own.
void free_weak_box(gpointer data, GClosure*) { delete static_cast<std::weak_ptr<CallPeer>*>(data); }
const std::weak_ptr<CallPeer>& unbox(gpointer data) { return *static_cast<std::weak_ptr<CallPeer>*>(data); }

GstCaps* rtp_caps(bool audio) { return gst_caps_from_string(audio ? kOpusRtpCaps : kVp8RtpCaps); }

}  // namespace

CallPeer::CallPeer(veltra::CallPeerConfig config, EngineOptions options,
                   std::shared_ptr<NativeCallMedia::Capture> capture,
                   std::shared_ptr<CallStatsFile> stats_file, CallPeerEvents events)
    : config_(std::move(config)),
      options_(std::move(options)),
      capture_(std::move(capture)),
      stats_file_(std::move(stats_file)),
      events_(std::move(events)) {}

CallPeer::~CallPeer() { close(); }

// Building and starting are two steps because start() calls weak_from_this(), which gives a usable
// pointer only once a shared_ptr owns the peer.
std::shared_ptr<CallPeer> CallPeer::open(veltra::CallPeerConfig config, EngineOptions options,
                                         std::shared_ptr<NativeCallMedia::Capture> capture,
                                         std::shared_ptr<CallStatsFile> stats_file, CallPeerEvents events) {
  std::shared_ptr<CallPeer> peer(new CallPeer(std::move(config), std::move(options), std::move(capture),
                                              std::move(stats_file), std::move(events)));
  peer->start();
  return peer;
}

bool CallPeer::one_to_one() const { return config_.kind == "p2p" || config_.kind == "sfufallback"; }

// Everything that shapes the connection is set before the pipeline plays: servers, addresses,
// signal handlers and, for the relayed kinds, the media lines. If webrtcbin cannot be made, both
// pointers stay null, and describing, adding candidates and attaching tracks check for that.
void CallPeer::start() {
  pipeline_ = gst_pipeline_new(nullptr);
  webrtc_ = gst_element_factory_make("webrtcbin", nullptr);
  if (webrtc_ == nullptr) {
    peer_log()->error("[native-webrtc] webrtcbin is not installed");
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    return;
  }
  // The pipeline takes over webrtcbin here, so `webrtc_` is a borrowed pointer that is valid only
  // as long as `pipeline_`.
  gst_bin_add(GST_BIN(pipeline_), webrtc_);
  gst_util_set_object_arg(G_OBJECT(webrtc_), "bundle-policy", "max-bundle");
  const auto servers = native_ice_servers(config_.ice_servers);
  if (servers.stun) g_object_set(webrtc_, "stun-server", servers.stun->c_str(), nullptr);
  for (const auto& turn : servers.turn) {
    gboolean added = FALSE;
    g_signal_emit_by_name(webrtc_, "add-turn-server", turn.c_str(), &added);
  }
  for (const auto& skipped : servers.skipped)
    peer_log()->warn("[native-webrtc] ICE server skipped: {}", skipped);
  // Without listed addresses the ICE agent gathers on its own choice of interfaces. The agent
  // comes back with a reference, which is given up below.
  if (!options_.ice_local_addresses.empty()) {
    GstWebRTCICE* ice = nullptr;
    g_object_get(webrtc_, "ice-agent", &ice, nullptr);
    for (const auto& address : options_.ice_local_addresses) {
      gboolean added = FALSE;
      if (ice != nullptr) g_signal_emit_by_name(ice, "add-local-ip-address", address.c_str(), &added);
    }
    if (ice != nullptr) gst_object_unref(ice);
  }
  const Weak weak = weak_from_this();
  g_signal_connect_data(webrtc_, "on-ice-candidate", G_CALLBACK(on_ice_candidate), weak_box(weak),
                        free_weak_box, GConnectFlags{});
  g_signal_connect_data(webrtc_, "notify::connection-state", G_CALLBACK(on_connection_state), weak_box(weak),
                        free_weak_box, GConnectFlags{});
  // No reference to the peer is taken on a streaming thread: the last one
  // must be dropped on the main thread, which stops the pipeline.
  decode_received_streams(
      webrtc_,
      {counters_, options_.playout, capture_, "app-remote-video",
       config_.kind == "sfu" ? remote_streams_ : nullptr},
      [weak](const std::string& kind, const std::string& mid, const std::string& element_id) {
        if (auto peer = weak.lock()) peer->on_received_stream(kind, mid, element_id);
      });
  // Reserves every media line up front. With `max_others` at 3 there are six receiving lines,
  // audio and video in turn, followed by the own audio and video lines, eight in all.
  if (config_.kind == "sfu" || config_.kind == "sfufallback") {
    // The others' streams first, then this client's own send slots.
    const auto add = [&](GstWebRTCRTPTransceiverDirection direction, bool audio) {
      GstCaps* caps = rtp_caps(audio);
      GstWebRTCRTPTransceiver* transceiver = nullptr;
      g_signal_emit_by_name(webrtc_, "add-transceiver", direction, caps, &transceiver);
      // The signal does not take over the caps, and the transceiver it returns carries a reference
      // for the caller, so both are released here; webrtcbin keeps its own.
      gst_caps_unref(caps);
      if (transceiver != nullptr) gst_object_unref(transceiver);
    };
    for (int i = 0; i < config_.max_others; ++i) {
      add(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, true);
      add(GST_WEBRTC_RTP_TRANSCEIVER_DIRECTION_RECVONLY, false);
    }
    // webrtcbin gives a requested pad a transceiver of its own: the pads
    // are the send pair, so media that comes later needs no new m-line.
    own_sinks_[0] = request_send_pad(true);
    own_sinks_[1] = request_send_pad(false);
  }
  // The flag remembers that this peer was counted as a player, so that close() takes it off
  // exactly once.
  if (options_.playout) {
    capture_->begin_playout();
    playing_out_ = true;
  }
  gst_element_set_state(pipeline_, GST_STATE_PLAYING);
  start_stats_log();
  start_flow_watch();
}

// Nothing is emitted once close() has begun, so tasks that finish late need no check of their own
// before emitting.
void CallPeer::emit(CallPeerEvent event) {
  if (!closed_ && events_) events_(std::move(event));
}

// A capture error returns before the flags and tracks are touched. The flags are set before
// attaching, because the sending bin is described with its gate as the track stands at that
// moment.
std::expected<MediaReady, CaptureError> CallPeer::get_user_media(bool audio, bool video) {
  if (auto error = capture_->start(audio, video)) return std::unexpected(std::move(*error));
  // New tracks send, whatever an earlier call turned off.
  capture_->audio_enabled = true;
  capture_->video_enabled = true;
  attach_local_tracks();
  return MediaReady{capture_->audio(), capture_->video()};
}

// Takes up the capture as it runs now, without starting devices. The result tells which tracks
// this peer really sends, not what the capture holds.
MediaReady CallPeer::transplant_tracks() {
  attach_local_tracks();
  return {audio_bin_ != nullptr, video_bin_ != nullptr};
}

// May be called again: a kind that already has its bin is left alone, so a later call adds only
// what has since begun to be captured.
void CallPeer::attach_local_tracks() {
  if (pipeline_ == nullptr) return;
  const auto attach = [&](bool audio) -> GstElement* {
    // TRUE gives the bin ghost pads for its unlinked ends, which is where the "src" pad below
    // comes from.
    GstElement* bin =
        gst_parse_bin_from_description(capture_->send_description(audio).c_str(), TRUE, nullptr);
    if (bin == nullptr) return nullptr;
    gst_bin_add(GST_BIN(pipeline_), bin);
    // A pad reserved in start() is used up first, so the track goes out on the line already there;
    // otherwise a new pad is requested. Either way the reference now belongs to this function.
    GstPad* sink = std::exchange(own_sinks_[audio ? 0 : 1], nullptr);
    if (sink == nullptr) sink = request_send_pad(audio);
    GstPad* source = gst_element_get_static_pad(bin, "src");
    // Compares only the caps of the pad templates, not what the pads could negotiate at this
    // moment.
    const bool linked = sink != nullptr &&
                        gst_pad_link_full(source, sink, GST_PAD_LINK_CHECK_TEMPLATE_CAPS) == GST_PAD_LINK_OK;
    gst_object_unref(source);
    if (sink != nullptr) gst_object_unref(sink);
    if (!linked) {
      // Removing the bin drops the pipeline's reference to it, so it must not be touched
      // afterwards.
      gst_bin_remove(GST_BIN(pipeline_), bin);
      peer_log()->warn("[native-webrtc] could not link the local {} track", audio ? "audio" : "video");
      return nullptr;
    }
    // A bin added to a running pipeline does not start by itself; without this it would stay
    // stopped and send nothing.
    gst_element_sync_state_with_parent(bin);
    return bin;
  };
  if (capture_->audio() && audio_bin_ == nullptr) audio_bin_ = attach(true);
  if (capture_->video() && video_bin_ == nullptr) video_bin_ = attach(false);
}

// The returned pad carries a reference for the caller: `own_sinks_` keeps it until a track is
// attached or the peer closes. It may be null.
GstPad* CallPeer::request_send_pad(bool audio) {
  GstCaps* caps = rtp_caps(audio);
  GstPadTemplate* templ = gst_element_get_pad_template(webrtc_, "sink_%u");
  GstPad* sink = gst_element_request_pad(webrtc_, templ, nullptr, caps);
  // The property is looked up first because not every webrtcbin has it, and setting an unknown one
  // only logs a warning.
  if (sink != nullptr && g_object_class_find_property(G_OBJECT_GET_CLASS(sink), "msid") != nullptr) {
    // Both tracks of the local stream under its one id, as a browser sends them.
    g_object_set(sink, "msid", capture_->stream_id.c_str(), nullptr);
  }
  if (sink != nullptr) {
    // The offer describes the track before its first buffer reaches the pad.
    GstWebRTCRTPTransceiver* transceiver = nullptr;
    g_object_get(sink, "transceiver", &transceiver, nullptr);
    if (transceiver != nullptr) {
      g_object_set(transceiver, "codec-preferences", caps, nullptr);
      gst_object_unref(transceiver);
    }
  }
  gst_caps_unref(caps);
  return sink;
}

std::expected<std::string, std::string> CallPeer::offer() { return describe(true); }
std::expected<std::string, std::string> CallPeer::answer() { return describe(false); }

// Creates the description, sets it as the local one and returns its text, waiting for webrtcbin's
// reply to each step. `local_lines_` is filled only after success, and gives later candidates
// their mid.
std::expected<std::string, std::string> CallPeer::describe(bool offer) {
  if (webrtc_ == nullptr) return std::unexpected("peer connection unavailable");
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc_, offer ? "create-offer" : "create-answer", nullptr, promise);
  const auto reply = await_promise(promise);
  if (!reply) return std::unexpected(reply.error());
  GstWebRTCSessionDescription* description = nullptr;
  if (*reply != nullptr) {
    gst_structure_get(*reply, offer ? "offer" : "answer", GST_TYPE_WEBRTC_SESSION_DESCRIPTION, &description,
                      nullptr);
    gst_structure_free(*reply);
  }
  // A reply can arrive without a description in it, and that counts as a failure too.
  if (description == nullptr) return std::unexpected(offer ? "createOffer failed" : "createAnswer failed");
  GstPromise* set = gst_promise_new();
  g_signal_emit_by_name(webrtc_, "set-local-description", description, set);
  const auto done = await_promise(set);
  if (!done) {
    gst_webrtc_session_description_free(description);
    return std::unexpected(done.error());
  }
  if (*done != nullptr) gst_structure_free(*done);
  std::string text = veltra::take_string(gst_sdp_message_as_text(description->sdp));
  local_lines_ = media_lines(description->sdp);
  gst_webrtc_session_description_free(description);
  return text;
}

std::expected<void, std::string> CallPeer::set_remote_description(SdpType type, const std::string& text) {
  if (webrtc_ == nullptr) return std::unexpected("peer connection unavailable");
  GstSDPMessage* sdp = nullptr;
  gst_sdp_message_new(&sdp);
  // The parser is lenient and can accept text that describes nothing, so at least one m-line and a
  // version are required as well.
  if (gst_sdp_message_parse_buffer(reinterpret_cast<const guint8*>(text.data()),
                                   static_cast<guint>(text.size()), sdp) != GST_SDP_OK ||
      gst_sdp_message_medias_len(sdp) == 0 || gst_sdp_message_get_version(sdp) == nullptr) {
    gst_sdp_message_free(sdp);
    return std::unexpected("Failed to parse SessionDescription: invalid SDP");
  }
  remote_lines_ = media_lines(sdp);
  {
    // The streams are stored before webrtcbin gets the description, so they are known when it
    // starts to add pads. The lock is needed because `remote_streams_` is shared with the code
    // that receives the streams.
    const std::lock_guard lock(remote_streams_->mutex);
    remote_streams_->stream_by_mid = remote_lines_.stream_by_mid;
  }
  // The description takes over `sdp`, so from here on only the description is freed.
  GstWebRTCSessionDescription* description = gst_webrtc_session_description_new(
      type == SdpType::Offer ? GST_WEBRTC_SDP_TYPE_OFFER : GST_WEBRTC_SDP_TYPE_ANSWER, sdp);
  GstPromise* promise = gst_promise_new();
  g_signal_emit_by_name(webrtc_, "set-remote-description", description, promise);
  gst_webrtc_session_description_free(description);
  const auto done = await_promise(promise);
  if (!done) return std::unexpected(done.error());
  if (*done != nullptr) gst_structure_free(*done);
  return {};
}

void CallPeer::add_ice_candidate(const RemoteCandidate& candidate) {
  if (webrtc_ == nullptr || candidate.candidate.empty()) return;
  guint mline = 0;
  if (candidate.mline) {
    mline = *candidate.mline;
  } else if (candidate.mid) {
    const auto& mids = remote_lines_.mids;
    const auto at = std::find(mids.begin(), mids.end(), *candidate.mid);
    if (at == mids.end()) return;
    mline = static_cast<guint>(at - mids.begin());
  }
  g_signal_emit_by_name(webrtc_, "add-ice-candidate", mline, candidate.candidate.c_str());
}

// The sending bin stays as it is: it reads the microphone through the inter channel and not from
// the capture pipeline itself, so only the capture is restarted. The probe then tells whether
// sound flows again.
std::expected<void, std::string> CallPeer::reacquire_audio() {
  if (audio_bin_ == nullptr) return std::unexpected("no audio sender");
  if (auto error = capture_->restart_audio()) return std::unexpected(error->name);
  start_probe("reacquire");
  return {};
}

// The flag is kept on the shared capture even when this peer has no such track, so a bin attached
// later starts with its gate set right.
void CallPeer::set_track_enabled(TrackKind kind, bool enabled) {
  const bool audio = kind == TrackKind::Audio;
  (audio ? capture_->audio_enabled : capture_->video_enabled) = enabled;
  GstElement* bin = audio ? audio_bin_ : video_bin_;
  if (bin == nullptr) return;
  if (GstElement* gate = gst_bin_get_by_name(GST_BIN(bin), "gate")) {
    // Both properties mean the opposite of `enabled`: audio is muted and goes on as silence, while
    // video buffers are dropped.
    g_object_set(gate, audio ? "mute" : "drop", enabled ? FALSE : TRUE, nullptr);
    gst_object_unref(gate);
  }
}

// Before the connection stands there is nothing to measure; the probe that starts on "connected"
// covers that case.
void CallPeer::audio_session_activated() {
  if (connection_state_ == "connected") start_probe("session_activated");
}

RtpStats CallPeer::stats() { return totals_.fold(read_rtp_stats(webrtc_)); }

void CallPeer::start_stats_log() {
  if (stats_file_ == nullptr) return;
  stats_scope_.spawn([weak = weak_from_this(), number = next_call_stats_peer()]() -> veltra::Task<void> {
    // Ticks follow a fixed schedule, so small delays do not add up. Due at 5000 and woken at 5030,
    // a tick logs a latency of 30 and the next is due at 6000; woken at 7500, the next is due at
    // 7501.
    std::int64_t due = veltra::monotonic_ms() + kStatsPeriodMs;
    for (;;) {
      co_await veltra::sleep(due - veltra::monotonic_ms());
      const std::int64_t now = veltra::monotonic_ms();
      // The peer is locked only after the sleep, and let go before the next one, so this task
      // never keeps it alive while waiting.
      auto peer = weak.lock();
      if (!peer || peer->closed_) co_return;
      peer->write_stats_line(number, now - due);
      // A tick woken more than a period late is not made up for.
      due = std::max(due + kStatsPeriodMs, now + 1);
    }
  });
}

// A 1:1 peer tells when the other side's media start to arrive, and when
// they stop after that, from the RTP bytes and the decoded sound and frames
// (MediaFlowWatch); its picture the same way while the sound goes on, and
// its microphone, muted while its sound is digital silence; and, while its
// media stand still, each receiver report it still sends (ReportWatch).
void CallPeer::start_flow_watch() {
  if (!one_to_one()) return;
  // The watches live in the task, so they remember earlier readings from look to look and vanish
  // with it. Each gives a value only when there is something to tell, and that becomes one event.
  stats_scope_.spawn([weak = weak_from_this()]() -> veltra::Task<void> {
    MediaFlowWatch flow;
    VideoFlowWatch video;
    MuteWatch mute;
    ReportWatch reports;
    for (;;) {
      co_await veltra::sleep(kFlowCheckMs);
      auto peer = weak.lock();
      if (!peer || peer->closed_) co_return;
      const RtpStats rtp = peer->stats();
      const PeerCounters decoded = peer->counters();
      if (const auto on = video.reading(decoded.video_frames, decoded.audio_buffers))
        peer->emit(peer_event::RemoteVideo{*on});
      if (const auto muted = mute.reading(decoded.audio_buffers, decoded.audible_audio_buffers))
        peer->emit(peer_event::RemoteAudio{*muted});
      if (const auto flowing = flow.reading(rtp.audio.bytes_received + rtp.video.bytes_received,
                                            decoded.audio_buffers + decoded.video_frames))
        peer->emit(peer_event::MediaFlow{*flowing});
      // Comes after the flow reading above, because it asks whether the media flow as of this
      // look.
      if (reports.reading(rtp.reports, flow.flowing())) {
        // Nothing comes, not even sound: its picture is off too.
        if (video.stopped()) peer->emit(peer_event::RemoteVideo{false});
        peer->emit(peer_event::PeerReport{});
      }
    }
  });
}

void CallPeer::write_stats_line(int number, std::int64_t tick_latency_ms) {
  const RtpStats rtp = stats();
  const PeerCounters decoded = counters();
  const auto received = [](const RtpFlow& flow, std::uint64_t count) {
    // The jitter is read in seconds and logged in milliseconds: 0.012 becomes 12.
    return ReceivedMedia{flow.packets_received, flow.bytes_received, count, flow.jitter_s * 1000};
  };
  ReceivedMedia audio = received(rtp.audio, decoded.audio_buffers);
  audio.loud = decoded.loud_audio_buffers;
  stats_file_->append(call_stats_line({veltra::wall_clock_unix_ms(), number, config_.kind, connection_state_,
                                       audio, received(rtp.video, decoded.video_frames), tick_latency_ms}));
}

void CallPeer::start_probe(std::string reason) {
  // A group call joins muted and is never probed.
  if (!one_to_one()) return;
  // Starting a probe outdates the one before it: the older task finds a different number after its
  // sleep and ends without reporting.
  const std::uint64_t run = ++probe_run_;
  veltra::spawn_detached([](Weak weak, std::uint64_t run, std::string reason) -> veltra::Task<void> {
    bool in_ok = false;
    bool out_ok = false;
    for (int round = 0; round < kProbeRounds; ++round) {
      // Taken anew in each round, so a round judges only the bytes of its own 2.5 seconds. The
      // lock ends before the sleep, so waiting does not hold the peer.
      RtpFlow before;
      if (auto peer = weak.lock())
        before = peer->stats().audio;
      else
        co_return;
      co_await veltra::sleep(kProbeWaitMs);
      auto peer = weak.lock();
      if (!peer || peer->closed_ || peer->probe_run_ != run || peer->connection_state_ != "connected")
        co_return;
      const RtpFlow after = peer->stats().audio;
      const bool sending = peer->audio_bin_ != nullptr && peer->capture_->audio_enabled;
      // A direction from which nothing is expected counts as good: no inbound stream yet, or a
      // microphone that is absent or turned off. With sound expected both ways, both byte counts
      // must grow within the same round.
      in_ok = !after.inbound || after.bytes_received > before.bytes_received;
      out_ok = !sending || after.bytes_sent > before.bytes_sent;
      if (in_ok && out_ok) {
        peer->emit(peer_event::AudioFlow{true, reason, after.bytes_received - before.bytes_received,
                                         after.bytes_sent - before.bytes_sent, true, true});
        co_return;
      }
    }
    // Reached when no round was good. The last two values are those of the final round and tell
    // which direction stood still.
    if (auto peer = weak.lock()) peer->emit(peer_event::AudioFlow{false, reason, 0, 0, in_ok, out_ok});
  }(weak_from_this(), run, std::move(reason)));
}

// Can be called again, as the destructor does: everything released here is nulled or emptied.
// `closed_` comes first, so nothing that happens during the shutdown is emitted.
void CallPeer::close() {
  closed_ = true;
  stats_scope_.cancel_all();
  for (GstPad*& sink : own_sinks_) {
    if (sink != nullptr) gst_object_unref(std::exchange(sink, nullptr));
  }
  if (pipeline_ != nullptr) {
    // Going to NULL stops the streaming threads, so no buffer is in flight when the pipeline is
    // released. The other pointers are borrowed from it and are cleared along with it.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    pipeline_ = nullptr;
    webrtc_ = nullptr;
    audio_bin_ = video_bin_ = nullptr;
  }
  for (const auto& element_id : std::exchange(bound_frames_, {})) {
    // Forgetting the id also answers the requests still held for it, so they do not wait for their
    // timeout.
    call_frame_store().forget(element_id);
    unbind_call_frames(element_id);
  }
  if (std::exchange(playing_out_, false)) capture_->end_playout();
}

void CallPeer::on_received_stream(const std::string& kind, const std::string& mid,
                                  const std::string& element_id) {
  if (closed_) return;
  // The insert succeeds only the first time, so a stream reported again is not bound twice;
  // close() unbinds exactly the ids in this set.
  if (!element_id.empty() && bound_frames_.insert(element_id).second) bind_call_frames(element_id);
  const auto stream = remote_lines_.stream_by_mid.find(mid);
  if (stream == remote_lines_.stream_by_mid.end()) return;  // a track without a stream
  emit(peer_event::Track{stream->second, kind, mid});
}

// The text and the weak pointer are copied before posting, since the string belongs to the signal
// and the box to the handler. An empty candidate is dropped, and the mid is left out when the
// local description does not give one for that line.
void CallPeer::on_ice_candidate(GstElement*, guint mline, gchar* candidate, gpointer data) {
  const std::string text = candidate != nullptr ? candidate : "";
  const Weak weak = unbox(data);
  veltra::post_to_main([weak, mline, text] {
    auto peer = weak.lock();
    if (!peer || text.empty()) return;
    const auto& mids = peer->local_lines_.mids;
    std::optional<std::string> mid;
    if (mline < mids.size() && !mids[mline].empty()) mid = mids[mline];
    peer->emit(peer_event::LocalCandidate{text, std::move(mid), mline});
  });
}

void CallPeer::on_connection_state(GstElement* webrtc, GParamSpec*, gpointer data) {
  GstWebRTCPeerConnectionState state{};
  // Read here and not in the posted task, so each change carries its own state even if the next
  // follows before the main thread runs.
  g_object_get(webrtc, "connection-state", &state, nullptr);
  const std::string word = connection_state_word(state);
  const Weak weak = unbox(data);
  veltra::post_to_main([weak, word] {
    auto peer = weak.lock();
    if (!peer || peer->closed_ || peer->connection_state_ == word) return;
    // Stored before the event goes out, so a listener that asks the peer finds the new state; the
    // comparison above drops a word that repeats.
    peer->connection_state_ = word;
    peer->emit(peer_event::ConnectionState{word});
    if (word == "connected") peer->start_probe("connect");
  });
}

}  // namespace tavik::call_webrtc_native
