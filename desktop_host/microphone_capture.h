#pragma once
// Capture in the page. Voice notes are recorded natively (voice_recorder.h),
// since this engine's MediaRecorder cannot record; the engine's capture stays
// behind the host's answer: the view asks the host before any capture, an
// audio-only request from the program's own page is allowed, every other
// capture (camera, screen, device lists, any other origin) is refused.

#include <webkit2/webkit2.h>

#include <string_view>

namespace tavik::desktop_host {

// Turns on media streams in `settings`.
void enable_microphone_capture(WebKitSettings* settings, bool automation);

// Answers the view's "permission-request" for capture as above; other
// permission requests are left to the engine's default.
void answer_capture_permissions(WebKitWebView* view);

// Whether a capture request of these kinds from a page at `page_uri` may go
// ahead: audio alone, from the program's own page.
bool capture_allowed(std::string_view page_uri, bool audio, bool video, bool display);

}  // namespace tavik::desktop_host
