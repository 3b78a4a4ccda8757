#include "desktop_host/voice_recorder.h"

#include <fmt/format.h>
#include <glib.h>
#include <glib/gstdio.h>
#include <gst/gst.h>

#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "src/media/gst_start/gst_start.h"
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
  if (error != nullptr && error->domain == GST_RESOURCE_ERROR) return std::string(veltra::kMicDenied);
  return std::string(veltra::kRecorderUnavailable);
}

// The first error message waiting on `bus`, or none.
std::optional<std::string> pending_error(GstBus* bus) {
  GstMessage* message = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  if (message == nullptr) return std::nullopt;
  GError* error = nullptr;
  gst_message_parse_error(message, &error, nullptr);
  logger()->warn("the voice recorder cannot start: {}", error != nullptr ? error->message : "unknown error");
  std::string reason = reason_of(error);
  if (error != nullptr) g_error_free(error);
  gst_message_unref(message);
  return reason;
}

class GstVoiceRecording final : public veltra::VoiceRecording {
 public:
  GstVoiceRecording(GstElement* pipeline, std::string path) : pipeline_(pipeline), path_(std::move(path)) {}

  ~GstVoiceRecording() override {
    if (bus_watch_ != 0) g_source_remove(bus_watch_);
    if (cap_timer_ != 0) g_source_remove(cap_timer_);
    if (finish_timer_ != 0) g_source_remove(finish_timer_);
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_object_unref(pipeline_);
    g_unlink(path_.c_str());
  }

  // Starts the pipeline; the error when it cannot play.
  std::optional<std::string> play() {
    GstBus* bus = gst_element_get_bus(pipeline_);
    if (gst_element_set_state(pipeline_, GST_STATE_PLAYING) == GST_STATE_CHANGE_FAILURE) {
      std::string reason = pending_error(bus).value_or(std::string(veltra::kRecorderUnavailable));
      gst_object_unref(bus);
      return reason;
    }
    bus_watch_ = gst_bus_add_watch(bus, &GstVoiceRecording::on_bus, this);
    gst_object_unref(bus);
    cap_timer_ = g_timeout_add_seconds(
        static_cast<guint>(veltra::kVoiceNoteCap.count()),
        [](gpointer self) -> gboolean {
          auto* recording = static_cast<GstVoiceRecording*>(self);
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
    end_stream();
    finish_timer_ = g_timeout_add_seconds(
        kFinishTimeoutSeconds,
        [](gpointer self) -> gboolean {
          auto* recording = static_cast<GstVoiceRecording*>(self);
          recording->finish_timer_ = 0;
          logger()->warn("the voice recording did not end in time");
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
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        logger()->warn("the voice recording failed: {}", error != nullptr ? error->message : "unknown error");
        std::string reason = reason_of(error);
        if (error != nullptr) g_error_free(error);
        self->end(std::move(reason));
        break;
      }
      default:
        break;
    }
    return G_SOURCE_CONTINUE;
  }

  // Asks the source to end the stream; the muxer then completes the file.
  void end_stream() {
    if (!ending_) gst_element_send_event(pipeline_, gst_event_new_eos());
    ending_ = true;
  }

  // The stream ended (or failed with `failure`): the pipeline stops, and a
  // waiting `finish` gets its answer.
  void end(std::optional<std::string> failure) {
    if (ended_) return;
    ended_ = true;
    failure_ = std::move(failure);
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    if (cap_timer_ != 0) {
      g_source_remove(cap_timer_);
      cap_timer_ = 0;
    }
    if (finish_timer_ != 0) {
      g_source_remove(finish_timer_);
      finish_timer_ = 0;
    }
    if (done_) {
      auto done = std::exchange(done_, nullptr);
      done(take_answer());  // may destroy this recording: nothing follows
    }
  }

  std::expected<veltra::RecordedVoice, std::string> take_answer() {
    if (failure_) return std::unexpected(*failure_);
    gchar* contents = nullptr;
    gsize length = 0;
    GError* error = nullptr;
    if (!g_file_get_contents(path_.c_str(), &contents, &length, &error)) {
      logger()->warn("the voice recording cannot be read: {}", error->message);
      g_error_free(error);
      return std::unexpected(std::string(veltra::kRecorderUnavailable));
    }
    veltra::RecordedVoice note{.mime_type = kRecordedVoiceType, .bytes = std::string(contents, length)};
    g_free(contents);
    g_unlink(path_.c_str());
    return note;
  }

  GstElement* pipeline_;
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
  GError* error = nullptr;
  // A private file (mode 0600) the muxer may seek in to write the note's
  // duration and cues.
  gchar* path = nullptr;
  const gint fd = g_file_open_tmp("tavik-voice-XXXXXX.webm", &path, &error);
  if (fd < 0) {
    logger()->warn("no file for the voice recording: {}", error->message);
    g_error_free(error);
    return std::unexpected(std::string(veltra::kRecorderUnavailable));
  }
  g_close(fd, nullptr);
  std::string file(path);
  g_free(path);

  const std::string description = fmt::format(
      "{} ! audioconvert ! audioresample ! audio/x-raw,channels=1 ! opusenc bitrate=32000 ! webmmux ! "
      "filesink name=sink",
      source_);
  GstElement* pipeline =
      gst_parse_launch_full(description.c_str(), nullptr, GST_PARSE_FLAG_FATAL_ERRORS, &error);
  if (pipeline == nullptr) {
    logger()->warn("the voice recorder cannot be made: {}",
                   error != nullptr ? error->message : "unknown error");
    if (error != nullptr) g_error_free(error);
    g_unlink(file.c_str());
    return std::unexpected(std::string(veltra::kRecorderUnavailable));
  }
  GstElement* sink = gst_bin_get_by_name(GST_BIN(pipeline), "sink");
  g_object_set(sink, "location", file.c_str(), nullptr);
  gst_object_unref(sink);

  auto recording = std::make_unique<GstVoiceRecording>(pipeline, std::move(file));
  if (auto failure = recording->play()) return std::unexpected(std::move(*failure));
  return recording;
}

std::string voice_source_for(bool automation) {
  const char* test_source = std::getenv("TAVIK_TEST_MICROPHONE");
  if (automation && test_source != nullptr && std::strcmp(test_source, "mock") == 0) {
    return "audiotestsrc is-live=true wave=sine freq=440 volume=0.3";
  }
  return "autoaudiosrc";
}

}  // namespace tavik::desktop_host
