/*
 * Turns each media stream arriving at a webrtcbin into a decoded one, in two stages driven by
 * pad-added signals. The first puts a decodebin behind the new pad, works out which tile the
 * stream belongs to and reports it on the main thread. The second runs once the decoder exposes
 * its output: it counts the buffers and sends video to the tile's JPEG frames and sound to one
 * mixer shared by the peer's pipeline, or either to a fakesink. All elements join the webrtcbin's
 * parent pipeline, so it must sit in one before pads appear.
 */
#include "src/ui/call_webrtc_native/peer_receive.h"

#define GST_USE_UNSTABLE_API
#include <gst/gst.h>
#include <gst/webrtc/webrtc.h>

#include <fmt/format.h>

#include <utility>

#include "src/media/gst_start/gst_ptr.h"
#include "src/ui/call_runtime/engine/call_peer_config.h"
#include "src/ui/call_webrtc_native/frame_sink.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace tavik::call_webrtc_native {

namespace {

auto receive_log() { return veltra::log::logger("calls"); }

// Owned by the signal connection, which deletes it when the handler is disconnected.
struct PadAddedBox {
  ReceiveTarget target;
  OnReceivedStream on_stream;
};

// One decoded stream's target: the direct tile or the relay stream's own.
struct DecodeTarget {
  ReceiveTarget target;
  // Used in place of target.element_id; empty means no tile, so the video is decoded and counted
  // but not published.
  std::string element_id;
};

// One mixer per peer pipeline takes every received sound to the capture's
// playout channel (an inter channel carries one writer); made at the first
// stream. A reference for the caller; null when it cannot be made.
GstElement* playout_mixer(GstElement* pipeline, const std::string& channel) {
  // Two streams may reach this on different streaming threads; without the lock both could find no
  // mixer and build one each, giving the channel two writers.
  static std::mutex making;
  const std::lock_guard lock(making);
  GstElement* mixer = gst_bin_get_by_name(GST_BIN(pipeline), "playout-mix");
  if (mixer == nullptr) {
    const std::string description = fmt::format(
        "audiomixer name=playout-mix ! audioconvert ! audioresample ! interaudiosink channel={}", channel);
    // FALSE makes no ghost pads: the mixer's inputs are requested later, one per stream.
    GstElement* bin = gst_parse_bin_from_description(description.c_str(), FALSE, nullptr);
    if (bin != nullptr) {
      gst_bin_add(GST_BIN(pipeline), bin);
      gst_element_sync_state_with_parent(bin);
      mixer = gst_bin_get_by_name(GST_BIN(pipeline), "playout-mix");
    }
  }
  // Drops the reference passed in, so a caller must hand over one of its own.
  gst_object_unref(pipeline);
  return mixer;
}

void on_decoded_pad(GstElement* decodebin, GstPad* pad, gpointer data) {
  const auto& decode = *static_cast<DecodeTarget*>(data);
  const ReceiveTarget& target = decode.target;
  GstCaps* caps = gst_pad_get_current_caps(pad);
  if (caps == nullptr) caps = gst_pad_query_caps(pad, nullptr);
  const char* name = gst_structure_get_name(gst_caps_get_structure(caps, 0));
  const bool audio = g_str_has_prefix(name, "audio/");
  gst_caps_unref(caps);
  // A relay video with no known tile has an empty id and ends in a fakesink, which still drains
  // the decoder.
  const std::string sink =
      audio || decode.element_id.empty() ? "fakesink sync=false" : std::string(kJpegFrameTail);
  GstElement* mixer = nullptr;
  if (audio && target.playout && target.capture) {
    mixer = playout_mixer(GST_ELEMENT(gst_element_get_parent(decodebin)), target.capture->playout_channel);
  }
  // With a mixer the chain is left open at its end, and TRUE below exposes that end as the bin's
  // "src" pad next to "sink".
  const std::string description = mixer != nullptr
                                      ? std::string("queue name=counted ! audioconvert ! audioresample")
                                  : audio ? "queue name=counted ! audioconvert ! audioresample ! " + sink
                                          : "queue name=counted ! " + sink;
  GstElement* bin = gst_parse_bin_from_description(description.c_str(), TRUE, nullptr);
  if (bin == nullptr) return;
  GstElement* pipeline = GST_ELEMENT(gst_element_get_parent(decodebin));
  gst_bin_add(GST_BIN(pipeline), bin);
  gst_object_unref(pipeline);
  if (!audio && !decode.element_id.empty()) publish_frames(bin, decode.element_id);
  if (mixer != nullptr) {
    GstPad* out = gst_element_get_static_pad(bin, "src");
    GstPad* in = gst_element_request_pad_simple(mixer, "sink_%u");
    // The mixer sits in a bin of its own: the link goes through a ghost pad.
    if (out != nullptr && in != nullptr && !gst_pad_link_maybe_ghosting(out, in))
      receive_log()->warn("[native-webrtc] received sound cannot reach the playout");
    if (in != nullptr) gst_object_unref(in);
    if (out != nullptr) gst_object_unref(out);
    gst_object_unref(mixer);
  }
  GstPad* bin_sink = gst_element_get_static_pad(bin, "sink");
  // Attached before the link, so the first decoded buffer is counted too.
  DecodedCounters::count_at(bin_sink, target.counters, audio);
  gst_pad_link(pad, bin_sink);
  gst_object_unref(bin_sink);
  gst_element_sync_state_with_parent(bin);
}

void on_pad_added(GstElement* webrtc, GstPad* pad, gpointer data) {
  // A webrtcbin also adds sink pads, for media being sent; those need no decoder.
  if (GST_PAD_DIRECTION(pad) != GST_PAD_SRC) return;
  auto caps = media::adopt_mini(gst_pad_get_current_caps(pad));
  if (!caps) caps = media::adopt_mini(gst_pad_query_caps(pad, nullptr));
  const char* media = caps && gst_caps_get_size(caps.get()) > 0
                          ? gst_structure_get_string(gst_caps_get_structure(caps.get(), 0), "media")
                          : nullptr;
  // Copied because the text belongs to the caps, released next.
  const std::string kind = media != nullptr ? media : "";
  caps.reset();
  std::string mid;
  GstWebRTCRTPTransceiver* found = nullptr;
  g_object_get(pad, "transceiver", &found, nullptr);
  if (const auto transceiver = veltra::adopt(found)) {
    gchar* text = nullptr;
    g_object_get(transceiver.get(), "mid", &text, nullptr);
    mid = veltra::take_string(text);
  }
  const auto& box = *static_cast<PadAddedBox*>(data);
  auto decode = new DecodeTarget{box.target, box.target.element_id};
  // With a relay the tile depends on the stream's mid: a mid not in the map gives an empty id, not
  // the direct tile's.
  if (const auto& streams = box.target.relay_streams) {
    const std::lock_guard lock(streams->mutex);
    const auto stream = streams->stream_by_mid.find(mid);
    decode->element_id =
        stream != streams->stream_by_mid.end() ? call_engine::call_tile_id(stream->second) : std::string();
  }
  const std::string element_id = kind == "video" ? decode->element_id : std::string();
  GstElement* decodebin = gst_element_factory_make("decodebin", nullptr);
  g_signal_connect_data(
      decodebin, "pad-added", G_CALLBACK(on_decoded_pad), decode,
      [](gpointer target, GClosure*) { delete static_cast<DecodeTarget*>(target); }, GConnectFlags{});
  GstElement* pipeline = GST_ELEMENT(gst_element_get_parent(webrtc));
  gst_bin_add(GST_BIN(pipeline), decodebin);
  gst_element_sync_state_with_parent(decodebin);
  GstPad* sink = gst_element_get_static_pad(decodebin, "sink");
  gst_pad_link(pad, sink);
  gst_object_unref(sink);
  gst_object_unref(pipeline);
  // This handler can run on a GStreamer thread, so the callback is posted with copies that do not
  // depend on the box.
  veltra::post_to_main(
      [on_stream = box.on_stream, kind, mid, element_id] { on_stream(kind, mid, element_id); });
}

}  // namespace

// Connect before media arrives: pads already present are not picked up.
void decode_received_streams(GstElement* webrtc, ReceiveTarget target, OnReceivedStream on_stream) {
  g_signal_connect_data(
      webrtc, "pad-added", G_CALLBACK(on_pad_added), new PadAddedBox{std::move(target), std::move(on_stream)},
      [](gpointer box, GClosure*) { delete static_cast<PadAddedBox*>(box); }, GConnectFlags{});
}

}  // namespace tavik::call_webrtc_native
