#include "src/ui/call_runtime/dispatch_wire_frame.h"

#include "src/ui/call_runtime/realtime_log.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_runtime {

void dispatch_wire_frame(std::string_view bytes) {
  auto frame = wire::decode_wire_frame(bytes);
  if (!frame) {
    realtime_log()->warn("wt: inbound frame failed protobuf decode — dropping");
    return;
  }
  if (frame->frame_case() == wire::WireFrame::FRAME_NOT_SET) {
    realtime_log()->warn("wt: inbound WireFrame had no oneof set — dropping");
    return;
  }
  realtime_log()->debug("wt: inbound frame arm {} ({} bytes)", static_cast<int>(frame->frame_case()),
                        bytes.size());
}

}  // namespace tavik::call_runtime
