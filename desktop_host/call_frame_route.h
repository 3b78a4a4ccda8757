#pragma once
// "appmedia://call-frame/<element id>?after=<seq>": the newest decoded call
// frame of a tile (src/ui/call_webrtc_native/call_frames.h) as image/jpeg
// with its number in X-Frame-Seq, held until one newer than `after` exists;
// 204 when none came within 2 s, 400 for an id that is no tile's. Every
// answer carries Access-Control-Allow-Origin = `page_origin`.

#include <string_view>

#include "desktop_host/page_request.h"
#include "src/ui/call_webrtc_native/call_frames.h"

namespace tavik::desktop_host {

// Whether `request` is one of this route's; if so it is answered through
// `respond`, at once or later.
bool answer_call_frame(const PageRequest& request, const Responder& respond, std::string_view page_origin,
                       call_webrtc_native::CallFrameStore& store);

}  // namespace tavik::desktop_host
