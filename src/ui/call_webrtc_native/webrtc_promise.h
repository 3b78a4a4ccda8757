#pragma once
// Waiting for a webrtcbin promise, which webrtcbin answers on its own thread.

#include <expected>
#include <string>

#include <gst/gst.h>

namespace tavik::call_webrtc_native {

// Waits for `promise` (taking it over) and returns a copy of its reply for
// the caller to free, null when it has none; a reply with an "error" gives
// that error's message.
std::expected<GstStructure*, std::string> await_promise(GstPromise* promise);

}  // namespace tavik::call_webrtc_native
