/*
 * Records a microphone through a GStreamer pipeline into a temporary WebM file and hands the bytes
 * back. start() makes the file and the pipeline, and the recording it returns then owns both. An
 * end-of-stream event, sent by finish() or by the length cap, travels to the sink and comes back
 * as a bus message; that message, a pipeline error or the finish timeout leads to end(), which
 * stops the pipeline and answers a waiting caller. Callbacks hold a bare pointer to the recording,
 * so its destructor removes their sources first.
 */
#include "desktop_host/voice_recorder.h"

#include <fmt/format.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gst/gst.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "src/media/gst_start/gst_ptr.h"
#include "src/media/gst_start/gst_start.h"
#include "veltra/gobject_ptr.h"
#include "veltra/logging.h"
#include "veltra/main_thread.h"

namespace tavik::desktop_host {

namespace {

// How long a finished recording may take to write its last bytes.
constexpr guint kFinishTimeoutSeconds = 5;

auto logger() { return veltra::log::logger("voice"); }

// Why a failed pipeline failed, as the port names it: a source that cannot
// be opened or read is a microphone the program may not use.
std::string reason_of(GError* error) {
  // A null error, or one from another domain, answers that the recorder is unavailable.
  if (error != nullptr && error->domain == GST_RESOURCE_ERROR) return std::string(veltra::kMicDenied);
  return std::string(veltra::kRecorderUnavailable);
}

// The first error message waiting on `bus`, or none.
std::optional<std::string> pending_error(GstBus* bus) {
  const auto message = media::adopt_mini(gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR));
  if (!message) return std::nullopt;
  veltra::GErrorPtr error;
  gst_message_parse_error(message.get(), veltra::out(error), nullptr);
  logger()->warn("the voice recorder cannot start: {}", error ? error->message : "unknown error");
  return reason_of(error.get());
}

class GstVoiceRecording final : public veltra::VoiceRecording {
 public:
  GstVoiceRecording(veltra::GObjectPtr<GstElement> pipeline, std::string path)
      : pipeline_(std::move(pipeline)), path_(std::move(path)) {}

  ~GstVoiceRecording() override {
    // The sources carry a raw pointer to this object, so they go before anything else. The file is
    // unlinked after the pipeline has let go of it; if take_answer has removed it already, the
    // call finds nothing.
    if (bus_watch_ != 0) g_source_remove(bus_watch_);
    if (cap_timer_ != 0) g_source_remove(cap_timer_);
    if (finish_timer_ != 0) g_source_remove(finish_timer_);
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    g_unlink(path_.c_str());
  }

  // Starts the pipeline; the error when it cannot play.
  std::optional<std::string> play() {
    const auto bus = veltra::adopt(gst_element_get_bus(pipeline_.get()));
    if (gst_element_set_state(pipeline_.get(), GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      return pending_error(bus.get()).value_or(std::string(veltra::kRecorderUnavailable));
    }
    // Added only after the state change was accepted, so a failed play leaves no sources behind.
    // An error that comes up later reaches on_bus.
    bus_watch_ = gst_bus_add_watch(bus.get(), &GstVoiceRecording::on_bus, this);
    cap_timer_ = g_timeout_add_seconds(
        static_cast<guint>(veltra::kVoiceNoteCap.count()),
        [](gpointer self) -> gboolean {
          auto* recording = static_cast<GstVoiceRecording*>(self);
          // Returning G_SOURCE_REMOVE destroys this source, so its id is cleared first; otherwise
          // end or the destructor would remove a dead id.
          recording->cap_timer_ = 0;
          recording->end_stream();
          return G_SOURCE_REMOVE;
        },
        this);
    return std::nullopt;
  }

  void finish(std::function<void(std::expected<veltra::RecordedVoice, std::string>)> done) override {
    done_ = std::move(done);
    if (cap_timer_ != 0) {
      g_source_remove(cap_timer_);
      cap_timer_ = 0;
    }
    if (ended_) {
      // Answer on the loop's next turn, as a stream still ending would.
      veltra::post_to_main([answer = take_answer(), done = std::exchange(done_, nullptr)] { done(answer); });
      return;
    }
    // Sends nothing if the cap has already asked for the end; the timeout still bounds the wait.
    end_stream();
    finish_timer_ = g_timeout_add_seconds(
        kFinishTimeoutSeconds,
        [](gpointer self) -> gboolean {
          auto* recording = static_cast<GstVoiceRecording*>(self);
          recording->finish_timer_ = 0;
          logger()->warn("the voice recording did not end in time");
          // Last use of the recording, since the callback run by end may destroy it.
          recording->end(std::string(veltra::kRecorderUnavailable));
          return G_SOURCE_REMOVE;
        },
        this);
  }

 private:
  static gboolean on_bus(GstBus*, GstMessage* message, gpointer data) {
    auto* self = static_cast<GstVoiceRecording*>(data);
    switch (GST_MESSAGE_TYPE(message)) {
      case GST_MESSAGE_EOS:
        self->end(std::nullopt);
        break;
      case GST_MESSAGE_ERROR: {
        veltra::GErrorPtr error;
        gst_message_parse_error(message, veltra::out(error), nullptr);
        logger()->warn("the voice recording failed: {}", error ? error->message : "unknown error");
        self->end(reason_of(error.get()));
        break;
      }
      default:
        break;
    }
    return G_SOURCE_CONTINUE;
  }

  // Asks the source to end the stream; the muxer then completes the file.
  void end_stream() {
    // ending_ keeps this to one event when the cap fires and finish follows.
    if (!ending_) gst_element_send_event(pipeline_.get(), gst_event_new_eos());
    ending_ = true;
  }

  // The stream ended (or failed with `failure`): the pipeline stops, and a
  // waiting `finish` gets its answer.
  void end(std::optional<std::string> failure) {
    // The first ending wins: an EOS after an error changes nothing.
    if (ended_) return;
    ended_ = true;
    failure_ = std::move(failure);
    // Stopping the pipeline closes the file, so take_answer reads it after the last write.
    gst_element_set_state(pipeline_.get(), GST_STATE_NULL);
    if (cap_timer_ != 0) {
      g_source_remove(cap_timer_);
      cap_timer_ = 0;
    }
    if (finish_timer_ != 0) {
      g_source_remove(finish_timer_);
      finish_timer_ = 0;
    }
    // With no finish waiting, the outcome stays in failure_ or in the file until finish asks.
    if (done_) {
      auto done = std::exchange(done_, nullptr);
      done(take_answer());  // may destroy this recording: nothing follows
    }
  }

  std::expected<veltra::RecordedVoice, std::string> take_answer() {
    if (failure_) return std::unexpected(*failure_);
    veltra::GCharPtr contents;
    gsize length = 0;
    veltra::GErrorPtr error;
    gchar* read = nullptr;
    const bool ok = g_file_get_contents(path_.c_str(), &read, &length, veltra::out(error));
    contents.reset(read);
    if (!ok) {
      logger()->warn("the voice recording cannot be read: {}", error->message);
      return std::unexpected(std::string(veltra::kRecorderUnavailable));
    }
    // The length is passed because WebM data can hold zero bytes, at which a plain C string would
    // stop.
    veltra::RecordedVoice note{.mime_type = kRecordedVoiceType, .bytes = std::string(contents.get(), length)};
    g_unlink(path_.c_str());
    return note;
  }

  veltra::GObjectPtr<GstElement> pipeline_;
  std::string path_;
  guint bus_watch_ = 0;
  guint cap_timer_ = 0;
  guint finish_timer_ = 0;
  bool ending_ = false;
  bool ended_ = false;
  std::optional<std::string> failure_;
  std::function<void(std::expected<veltra::RecordedVoice, std::string>)> done_;
};

}  // namespace

GstVoiceRecorder::GstVoiceRecorder(std::string source) : source_(std::move(source)) {}

std::expected<std::unique_ptr<veltra::VoiceRecording>, std::string> GstVoiceRecorder::start() {
  veltra::assert_main_thread("GstVoiceRecorder::start");
  if (!media::ensure_gstreamer()) return std::unexpected(std::string(veltra::kRecorderUnavailable));
  veltra::GErrorPtr error;
  // A private file (mode 0600) the muxer may seek in to write the note's
  // duration and cues.
  gchar* path = nullptr;
  const gint fd = g_file_open_tmp("tavik-voice-XXXXXX.webm", &path, veltra::out(error));
  const veltra::GCharPtr owned_path(path);
  if (fd < 0) {
    logger()->warn("no file for the voice recording: {}", error->message);
    return std::unexpected(std::string(veltra::kRecorderUnavailable));
  }
  g_close(fd, nullptr);
  std::string file(owned_path.get());

  // The encoder gets one channel at 32000 bits per second, so ten seconds take about 40 kB.
  const std::string description = fmt::format(
      "{} ! audioconvert ! audioresample ! audio/x-raw,channels=1 ! opusenc bitrate=32000 ! webmmux ! "
      "filesink name=sink",
      source_);
  auto pipeline = veltra::adopt(
      gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, veltra::out(error)));
  if (!pipeline) {
    logger()->warn("the voice recorder cannot be made: {}", error ? error->message : "unknown error");
    // No recording owns the file yet, so it is removed by hand.
    g_unlink(file.c_str());
    return std::unexpected(std::string(veltra::kRecorderUnavailable));
  }
  const auto sink = veltra::adopt(gst_bin_get_by_name(GST_BIN(pipeline.get()), "sink"));
  // Set as a property, the path needs no quoting for the pipeline parser.
  g_object_set(sink.get(), "location", file.c_str(), nullptr);

  auto recording = std::make_unique<GstVoiceRecording>(std::move(pipeline), std::move(file));
  // On failure the recording is destroyed here, which takes the file and the pipeline with it.
  if (auto failure = recording->play()) return std::unexpected(std::move(*failure));
  return recording;
}

std::string voice_source_for(bool automation) {
  const char* test_source = std::getenv("TAVIK_TEST_MICROPHONE");
  // The value must match exactly; without automation the variable has no effect.
  if (automation && test_source != nullptr && std::strcmp(test_source, "mock") == 0) {
    return "audiotestsrc is-live=true wave=sine freq=440 volume=0.3";
  }
  return "autoaudiosrc";
}

}  // namespace tavik::desktop_host
