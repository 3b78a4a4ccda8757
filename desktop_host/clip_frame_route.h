#pragma once
// "appmedia://clip/<name>/<index>": frame `index` (decimal) of the playing
// clip published under that blob name (src/media/av1_decode/clip_frames.h),
// as width × height × 4 RGBA bytes, decoded on the worker pool when it is
// asked for; 204 when the clip has no frame of that index (the page's loop
// starts over), 404 for a name no clip plays under (it stopped), 500 with the
// decode's error, 400 for anything else of the route's. Every answer carries
// Access-Control-Allow-Origin = `page_origin` and Cache-Control: no-store.

#include <string_view>

#include "desktop_host/page_request.h"

namespace tavik::desktop_host {

// Whether `request` is one of this route's; if so it is answered through
// `respond` on the main thread, later.
bool answer_clip_frame(const PageRequest& request, const Responder& respond, std::string_view page_origin);

}  // namespace tavik::desktop_host
