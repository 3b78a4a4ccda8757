#include "src/ui/calls/inbound_call_frames.h"

#include "veltra/logging.h"

namespace tavik::calls {

namespace {
auto calls_log() { return veltra::log::logger("app::ui::calls"); }
}  // namespace

void handle_call_roster(const wire::CallRoster&) {
  calls_log()->debug("call roster frame (not applied yet)");
}

void handle_call_frame(const wire::CallFrame& frame) {
  calls_log()->debug("call frame arm {} (not applied yet)", static_cast<int>(frame.kind_case()));
}

void handle_call_signal_frame(const wire::CallSignalFrame&) {
  calls_log()->debug("call signal frame (not applied yet)");
}

}  // namespace tavik::calls
