// The echo-cancelled microphone: the canceller and its probe on the playout
// branch build, link and run in one pipeline, with test sources standing in
// for the microphone and for the sound the peers play.

#include "src/ui/call_webrtc_native/call_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fmt/format.h>

namespace tavik::call_webrtc_native {
namespace {

// Runs on a streaming thread while the test thread polls the same counter, so the count is atomic.
// GST_PAD_PROBE_OK lets the buffer pass on unchanged.
GstPadProbeReturn count(GstPad*, GstPadProbeInfo*, gpointer data) {
  static_cast<std::atomic<int>*>(data)->fetch_add(1);
  return GST_PAD_PROBE_OK;
}

// ASSERT_NE returns from this helper alone, so the test goes on with the counter left at 0. The
// probe writes to `counter` as long as buffers flow, so the pipeline must be stopped before the
// counter leaves scope.
void count_out_of(GstElement* pipeline, const char* name, std::atomic<int>& counter) {
  GstElement* element = gst_bin_get_by_name(GST_BIN(pipeline), name);
  ASSERT_NE(element, nullptr) << name;
  GstPad* pad = gst_element_get_static_pad(element, "src");
  gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_BUFFER, count, &counter, nullptr);
  // The probe stays after this: the element owns the pad, and only the reference taken for the
  // lookup is given back.
  gst_object_unref(pad);
  gst_object_unref(element);
}

// gst_parse_launch can return a pipeline and still set an error, so the error is judged apart from
// the pointer, and the caller checks for null itself.
GstElement* launch(const std::string& description) {
  GError* error = nullptr;
  GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
  EXPECT_EQ(error, nullptr) << (error != nullptr ? error->message : "") << "\n" << description;
  if (error != nullptr) g_error_free(error);
  return pipeline;
}

// An element must be in the NULL state before its last reference goes, as its streaming threads
// would still be running otherwise.
void stop(GstElement* pipeline) {
  if (pipeline == nullptr) return;
  gst_element_set_state(pipeline, GST_STATE_NULL);
  gst_object_unref(pipeline);
}

TEST(EchoCancelledCapture, TheCancellerRunsWithItsProbeOnThePlayoutBranch) {
  gst_init(nullptr, nullptr);
  if (gst_element_factory_find("webrtcdsp") == nullptr) GTEST_SKIP() << "no webrtcdsp";
  const int pid = static_cast<int>(getpid());
  const std::string microphone = fmt::format("test-mic-{}", pid);
  const std::string playout = fmt::format("test-playout-{}", pid);
  // The probe's name goes to both descriptions, which is how the canceller finds it; in the same
  // way the playout channel joins the far end to the playout branch.
  const std::string probe = fmt::format("test-probe-{}", pid);

  // What the peers play, as they put it on the playout channel.
  GstElement* far_end = launch(fmt::format(
      "audiotestsrc is-live=true wave=sine ! audio/x-raw,rate=48000,channels=1 ! interaudiosink channel={}",
      playout));
  // The capture pipeline as a device makes it: the playout branch first.
  GstElement* capture =
      launch(playout_description(playout, probe, "fakesink sync=true") +
             "  audiotestsrc is-live=true wave=ticks ! " + microphone_description(true, microphone, probe));
  ASSERT_NE(far_end, nullptr);
  ASSERT_NE(capture, nullptr);
  std::atomic<int> cancelled{0};
  std::atomic<int> probed{0};
  count_out_of(capture, "echo-canceller", cancelled);
  count_out_of(capture, probe.c_str(), probed);
  GstElement* dsp = gst_bin_get_by_name(GST_BIN(capture), "echo-canceller");
  gchar* named = nullptr;
  gboolean echo_cancel = FALSE;
  g_object_get(dsp, "probe", &named, "echo-cancel", &echo_cancel, nullptr);
  EXPECT_EQ(std::string(named != nullptr ? named : ""), probe);
  EXPECT_TRUE(echo_cancel);
  g_free(named);
  gst_object_unref(dsp);

  ASSERT_NE(gst_element_set_state(far_end, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  ASSERT_NE(gst_element_set_state(capture, GST_STATE_PLAYING), GST_STATE_CHANGE_FAILURE);
  // The wait ends once both counters reach 25 or after ten seconds; the checks below tell which
  // side fell short.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((cancelled < 25 || probed < 25) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_GE(cancelled.load(), 25) << "the microphone passes the canceller";
  EXPECT_GE(probed.load(), 25) << "the played sound passes the probe";

  GstBus* bus = gst_element_get_bus(capture);
  // This pop does not wait: it sees only the errors posted up to now, and discards the messages of
  // other types before them.
  GstMessage* error = gst_bus_pop_filtered(bus, GST_MESSAGE_ERROR);
  if (error != nullptr) {
    GError* what = nullptr;
    gst_message_parse_error(error, &what, nullptr);
    ADD_FAILURE() << "capture pipeline error: " << (what != nullptr ? what->message : "?");
    if (what != nullptr) g_error_free(what);
    gst_message_unref(error);
  }
  gst_object_unref(bus);
  stop(capture);
  stop(far_end);
}

}  // namespace
}  // namespace tavik::call_webrtc_native
