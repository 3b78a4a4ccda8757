#pragma once
// Where each complete inbound frame goes. The frame is decoded and routed by
// its arm: most arms are applied here (messages, friend frames, reactions,
// typing, read marks, pins, the reconnect snapshot, moderation, censoring,
// locks, ended calls); group events and previews go to the group state, call
// frames to the calls. Main thread only; one frame runs to completion before
// the next, except typing frames: those of one turn of the loop collapse
// into the latest of each chat and sender, applied at the turn's end. Work
// that needs the network is spawned and not awaited.

#include <string_view>

namespace tavik::call_runtime {

// `bytes` is one WireFrame without its length prefix, as the service sent
// it: hostile input. A frame that does not decode or holds no arm is logged
// and dropped; an arm missing a field it needs is dropped. Never fails
// outward.
void dispatch_wire_frame(std::string_view bytes);

}  // namespace tavik::call_runtime
