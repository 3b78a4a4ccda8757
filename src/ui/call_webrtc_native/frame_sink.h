#pragma once
// Hands each JPEG sample of an appsink to the call frame store under an
// element id, through the main loop.

#include <string>

#include <gst/gst.h>

namespace tavik::call_webrtc_native {

// The appsink end of a decoded stream: videoscale to at most 640×480, JPEG.
inline constexpr const char* kJpegFrameTail =
    "videoconvert ! videoscale ! video/x-raw,width=[1,640],height=[1,480],pixel-aspect-ratio=1/1 ! "
    "jpegenc quality=70 ! appsink name=frames emit-signals=true max-buffers=1 drop=true sync=false";

// Connects the appsink named "frames" inside `bin`; false when there is none.
bool publish_frames(GstElement* bin, const std::string& element_id);

}  // namespace tavik::call_webrtc_native
