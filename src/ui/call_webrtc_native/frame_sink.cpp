#include "src/ui/call_webrtc_native/frame_sink.h"

#include "src/media/gst_start/gst_ptr.h"
#include "src/ui/call_webrtc_native/call_frames.h"
#include "veltra/gobject_ptr.h"
#include "veltra/main_thread.h"

namespace tavik::call_webrtc_native {

namespace {

GstFlowReturn on_sample(GstElement* sink, gpointer data) {
  GstSample* pulled = nullptr;
  g_signal_emit_by_name(sink, "pull-sample", &pulled);
  const auto sample = media::adopt_mini(pulled);
  if (!sample) return GST_FLOW_OK;
  GstBuffer* buffer = gst_sample_get_buffer(sample.get());
  GstMapInfo map;
  if (buffer != nullptr && gst_buffer_map(buffer, &map, GST_MAP_READ)) {
    std::string jpeg(reinterpret_cast<const char*>(map.data), map.size);
    gst_buffer_unmap(buffer, &map);
    veltra::post_to_main([id = *static_cast<std::string*>(data), jpeg = std::move(jpeg)]() mutable {
      call_frame_store().publish(id, std::move(jpeg));
    });
  }
  return GST_FLOW_OK;
}

void free_id(gpointer data, GClosure*) { delete static_cast<std::string*>(data); }

}  // namespace

bool publish_frames(GstElement* bin, const std::string& element_id) {
  const auto sink = veltra::adopt(GST_IS_BIN(bin) ? gst_bin_get_by_name(GST_BIN(bin), "frames") : nullptr);
  if (!sink) return false;
  g_signal_connect_data(sink.get(), "new-sample", G_CALLBACK(on_sample), new std::string(element_id), free_id,
                        GConnectFlags{});
  return true;
}

}  // namespace tavik::call_webrtc_native
