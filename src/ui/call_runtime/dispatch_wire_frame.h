#pragma once
// Where each complete inbound frame goes. For now it only decodes the frame
// and logs what arrived: nothing applies frames yet. Main thread only.

#include <string_view>

namespace tavik::call_runtime {

// `bytes` is one WireFrame without its length prefix, as the service sent
// it: hostile input. A frame that does not decode or holds no arm is logged
// and dropped.
void dispatch_wire_frame(std::string_view bytes);

}  // namespace tavik::call_runtime
