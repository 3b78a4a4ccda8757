#pragma once
// GStreamer's one start for the whole program. Its first start reads every
// plugin on the machine (on a fresh profile it runs gst-plugin-scanner over
// them, seconds of CPU), so nothing starts it while the window is built:
// each user (the voice recorder at the first recording, the call media
// engine at the first call) calls `ensure_gstreamer()` at its first use.
// Any thread; the first caller does the work and the others wait for it.

#include <expected>
#include <string>

namespace tavik::media {

// Starts GStreamer once. Later calls answer the first one's outcome: empty
// when it started, else GStreamer's reason (logged once).
std::expected<void, std::string> ensure_gstreamer();

// Whether `ensure_gstreamer()` has run (for the test that the program's
// start leaves GStreamer alone).
bool gstreamer_started();

}  // namespace tavik::media
