#include "src/ui/call_webrtc_native/call_capture.h"

#include <fmt/format.h>

#include <atomic>
#include <mutex>

#include "src/ui/call_webrtc_native/call_frames.h"
#include "src/ui/call_webrtc_native/frame_sink.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"

namespace tavik::call_webrtc_native {

namespace {

auto log() { return veltra::log::logger("calls"); }

std::atomic<int> channel_serial{0};

const std::string kLocalVideoId = "app-local-video";

// Whether the desktop marks `device` as its default (PipeWire and PulseAudio
// say so in the device's properties).
bool is_default_device(GstDevice* device) {
  GstStructure* properties = gst_device_get_properties(device);
  if (properties == nullptr) return false;
  gboolean is_default = FALSE;
  const bool said = gst_structure_get_boolean(properties, "is-default", &is_default) != 0;
  gst_structure_free(properties);
  return said && is_default != 0;
}

// The desktop's default device of `klass` ("Audio/Source", "Video/Source"),
// else the first that PipeWire, PulseAudio or V4L2 offers, as an element;
// null when none.
GstElement* device_source(const char* klass) {
  const auto monitor = veltra::adopt(gst_device_monitor_new());
  gst_device_monitor_add_filter(monitor.get(), klass, nullptr);
  GstElement* element = nullptr;
  if (gst_device_monitor_start(monitor.get())) {
    GList* devices = gst_device_monitor_get_devices(monitor.get());
    for (GList* at = devices; at != nullptr && element == nullptr; at = at->next) {
      if (is_default_device(GST_DEVICE(at->data)))
        element = gst_device_create_element(GST_DEVICE(at->data), nullptr);
    }
    for (GList* at = devices; at != nullptr && element == nullptr; at = at->next)
      element = gst_device_create_element(GST_DEVICE(at->data), nullptr);
    g_list_free_full(devices, gst_object_unref);
    gst_device_monitor_stop(monitor.get());
  }
  return element;
}

// Links the source's "src" to the tail's "sink" checking the pads' template
// caps alone: the full check asks the whole tail for every format it could
// take, through two converters and scalers on the camera's side (the sent
// picture and the own tile's), which took 40-60 ms of a call's set-up. A
// device not yet started offers its template caps either way, and the tail
// begins with a converter that takes any raw picture or sound. A source
// without such pads links the usual way.
bool link_source(GstElement* source, GstElement* bin) {
  const auto out = veltra::adopt(gst_element_get_static_pad(source, "src"));
  const auto in = veltra::adopt(gst_element_get_static_pad(bin, "sink"));
  if (!out || !in) return gst_element_link(source, bin) != FALSE;
  return gst_pad_link_full(out.get(), in.get(), GST_PAD_LINK_CHECK_TEMPLATE_CAPS) == GST_PAD_LINK_OK;
}

GstElement* make_pipeline(const std::string& tail, GstElement* source, CaptureError& error) {
  veltra::GErrorPtr parse_error;
  GstElement* bin = gst_parse_bin_from_description(tail.c_str(), TRUE, veltra::out(parse_error));
  if (bin == nullptr) {
    error = {"AbortError", parse_error ? parse_error->message : "capture pipeline"};
    if (source != nullptr) gst_object_unref(source);
    return nullptr;
  }
  GstElement* pipeline = gst_pipeline_new(nullptr);
  gst_bin_add_many(GST_BIN(pipeline), source, bin, nullptr);
  if (!link_source(source, bin)) {
    gst_object_unref(pipeline);
    error = {"AbortError", "the capture device cannot be linked"};
    return nullptr;
  }
  if (gst_element_set_state(pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
    error = {"NotReadableError", "Could not start the capture device"};
    return nullptr;
  }
  return pipeline;
}

void drop_pipeline(GstElement*& pipeline) {
  if (pipeline == nullptr) return;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
  pipeline = nullptr;
}

}  // namespace

std::string microphone_description(bool dsp, const std::string& channel, const std::string& probe) {
  return fmt::format(
      "audioconvert ! audioresample ! audio/x-raw,rate=48000,channels=1 ! {}interaudiosink channel={}",
      dsp ? fmt::format("webrtcdsp name=echo-canceller probe={} echo-cancel=true noise-suppression=true "
                        "gain-control=true ! "
                        "audioconvert ! ",
                        probe)
          : std::string(),
      channel);
}

std::string playout_description(const std::string& channel, const std::string& probe,
                                const std::string& sink) {
  // The probe takes 48 kHz 16-bit, as the canceller works.
  return fmt::format(
      "interaudiosrc channel={} ! audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=48000 ! "
      "webrtcechoprobe name={} ! audioconvert ! audioresample ! {}",
      channel, probe, sink);
}

std::string NativeCallMedia::Capture::send_description(bool audio) const {
  if (audio)
    return fmt::format(
        "interaudiosrc channel={} ! audioconvert ! audioresample ! volume name=gate mute={} ! "
        "opusenc frame-size=20 ! rtpopuspay pt=111 ! {}",
        audio_channel, audio_enabled ? "false" : "true", kOpusRtpCaps);
  return fmt::format(
      "intervideosrc channel={} ! video/x-raw,framerate={}/1 ! valve name=gate drop={} ! videoconvert ! "
      "queue ! "
      "vp8enc deadline=1 target-bitrate=150000 keyframe-max-dist=30 ! rtpvp8pay pt=96 ! {}",
      video_channel, kCaptureFrameRate, video_enabled ? "false" : "true", kVp8RtpCaps);
}

NativeCallMedia::Capture::Capture(EngineOptions engine_options) : options(std::move(engine_options)) {
  const int serial = channel_serial.fetch_add(1);
  audio_channel = fmt::format("tavik-call-audio-{}", serial);
  video_channel = fmt::format("tavik-call-video-{}", serial);
  playout_channel = fmt::format("tavik-call-playout-{}", serial);
  echo_probe = fmt::format("tavik-echo-probe-{}", serial);
}

NativeCallMedia::Capture::~Capture() {
  players = 0;
  stop();
}

void NativeCallMedia::Capture::stop_capture() {
  echo_cancelled = false;
  drop_pipeline(audio_pipeline);
  if (video_pipeline != nullptr) {
    drop_pipeline(video_pipeline);
    call_frame_store().forget(kLocalVideoId);
    unbind_call_frames(kLocalVideoId);
  }
}

void NativeCallMedia::Capture::stop() {
  stop_capture();
  update_playout();
}

void NativeCallMedia::Capture::begin_playout() {
  ++players;
  update_playout();
}

void NativeCallMedia::Capture::end_playout() {
  if (players > 0) --players;
  update_playout();
}

std::string NativeCallMedia::Capture::playout_sink() const {
  const std::string& sink = options.playout_sink;
  const std::string factory = sink.substr(0, sink.find(' '));
  if (veltra::adopt(gst_element_factory_find(factory.c_str()))) return sink;
  static std::once_flag logged;
  std::call_once(logged, [] { log()->warn("[native-webrtc] no audio sink: received sound is not played"); });
  return "fakesink sync=true";
}

void NativeCallMedia::Capture::update_playout() {
  const bool alone = players > 0 && !echo_cancelled;
  if (!alone) {
    drop_pipeline(playout_pipeline);
    return;
  }
  if (playout_pipeline != nullptr) return;
  GError* error = nullptr;
  playout_pipeline =
      gst_parse_launch(playout_description(playout_channel, echo_probe, playout_sink()).c_str(), &error);
  if (error != nullptr) {
    log()->warn("[native-webrtc] the playout cannot be built: {}", error->message);
    g_error_free(error);
  }
  if (playout_pipeline != nullptr &&
      gst_element_set_state(playout_pipeline, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
    log()->warn("[native-webrtc] the playout does not start: received sound is not played");
    drop_pipeline(playout_pipeline);
  }
}

namespace {

// A source of `kind` as the capture mode allows, or the error.
GstElement* source_for(bool audio, CaptureMode mode, CaptureError& error) {
  GstElement* source = nullptr;
  if (mode != CaptureMode::Test) source = device_source(audio ? "Audio/Source" : "Video/Source");
  if (source == nullptr && mode != CaptureMode::Devices) {
    source = audio ? gst_parse_bin_from_description("audiotestsrc is-live=true wave=ticks volume=0.6", TRUE,
                                                    nullptr)
                   : gst_parse_bin_from_description(
                         "videotestsrc is-live=true pattern=ball ! "
                         "video/x-raw,width=320,height=240,framerate=15/1 ! "
                         "timeoverlay halignment=left valignment=top",
                         TRUE, nullptr);
  }
  if (source == nullptr) error = {"NotFoundError", "Requested device not found"};
  return source;
}

}  // namespace

std::optional<CaptureError> NativeCallMedia::Capture::start(bool want_audio, bool want_video) {
  stop_capture();
  if (!want_audio) update_playout();
  CaptureError error;
  if (want_audio) {
    GstElement* source = source_for(true, options.capture, error);
    if (source == nullptr) {
      update_playout();
      return error;
    }
    // A microphone gets echo, noise and gain processing as browsers give it:
    // the canceller hears what the speakers play through the probe on the
    // playout branch, which moves into the microphone's pipeline and comes
    // first in its description, so that the probe exists before the
    // canceller's first buffer.
    const bool device = options.capture == CaptureMode::Devices || !GST_IS_BIN(source);
    const std::string sink = playout_sink();
    const bool dsp =
        device && gst_element_factory_find("webrtcdsp") != nullptr && !sink.starts_with("fakesink");
    const std::string microphone = microphone_description(dsp, audio_channel, echo_probe);
    if (dsp) drop_pipeline(playout_pipeline);  // one probe of its name at a time
    const std::string tail =
        dsp ? playout_description(playout_channel, echo_probe, sink) + "  " + microphone : microphone;
    audio_pipeline = make_pipeline(tail, source, error);
    echo_cancelled = audio_pipeline != nullptr && dsp;
    update_playout();
    if (audio_pipeline == nullptr) return error;
  }
  if (want_video) {
    GstElement* source = source_for(false, options.capture, error);
    if (source == nullptr) {
      stop();
      return error;
    }
    // The own tile shows what is sent.
    const std::string tail = fmt::format(
        "videoconvert ! videoscale ! videorate ! video/x-raw,width=320,height=240,framerate={}/1 ! tee "
        "name=t "
        "t. ! queue ! intervideosink channel={} t. ! queue leaky=downstream max-size-buffers=1 ! {}",
        kCaptureFrameRate, video_channel, kJpegFrameTail);
    video_pipeline = make_pipeline(tail, source, error);
    if (video_pipeline == nullptr) {
      stop();
      return error;
    }
    publish_frames(video_pipeline, kLocalVideoId);
    bind_call_frames(kLocalVideoId);
  }
  if (audio() || video()) {
    ++starts;
    stream_id = veltra::take_string(g_uuid_string_random());
  }
  log()->info("[native-webrtc] capture started (audio {}, video {})", audio(), video());
  return std::nullopt;
}

std::optional<CaptureError> NativeCallMedia::Capture::restart_audio() {
  GstElement* video = std::exchange(video_pipeline, nullptr);
  const int before = starts;
  const std::string stream = stream_id;
  auto error = start(true, false);
  video_pipeline = video;
  starts = before;
  stream_id = stream;
  return error;
}

}  // namespace tavik::call_webrtc_native
