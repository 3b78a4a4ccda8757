/*
 * Starts GStreamer under a once_flag and keeps the outcome, so a failed start is not tried again
 * and later callers get the stored reason.
 */
#include "src/media/gst_start/gst_start.h"

#include <gst/gst.h>

#include <atomic>
#include <mutex>

#include "veltra/logging.h"

namespace tavik::media {

namespace {

struct GstStart {
  std::once_flag once;
  std::atomic<bool> ran{false};
  std::string failure;  // written once, under `once`
};

GstStart& gst_start_state() {
  // Process-wide on purpose: GStreamer starts once per process, whatever
  // account is signed in.
  static GstStart state;
  return state;
}

}  // namespace

std::expected<void, std::string> ensure_gstreamer() {
  GstStart& state = gst_start_state();
  std::call_once(state.once, [&state] {
    GError* error = nullptr;
    if (!gst_init_check(nullptr, nullptr, &error)) {
      // An empty text means success, so a failure without a message needs one too. It is copied
      // before the error is freed.
      state.failure = error != nullptr && error->message != nullptr ? error->message : "unknown error";
      veltra::log::logger("gstreamer")->warn("GStreamer cannot start: {}", state.failure);
    }
    if (error != nullptr) g_error_free(error);
    // Set after a failed start as well: it says that the attempt was made.
    state.ran.store(true, std::memory_order_release);
  });
  if (!state.failure.empty()) return std::unexpected(state.failure);
  return {};
}

bool gstreamer_started() { return gst_start_state().ran.load(std::memory_order_acquire); }

}  // namespace tavik::media
