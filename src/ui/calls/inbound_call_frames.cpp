/*
 * Passes each incoming call frame to its engine hook, which is looked up anew every time, so an
 * engine installed later gets the frames from then on; those dropped before are not queued.
 */
#include "src/ui/calls/inbound_call_frames.h"

#include "src/ui/calls/start_call.h"
#include "veltra/logging.h"

namespace tavik::calls {

namespace {
auto calls_log() { return veltra::log::logger("app::ui::calls"); }
}  // namespace

void handle_call_roster(const wire::CallRoster& roster) {
  // The return ends the handler, so the log line runs only when the hook is empty.
  if (const auto& hook = call_engine_hooks().on_call_roster) return hook(roster);
  calls_log()->debug("call roster frame dropped: no call engine");
}

void handle_call_frame(const wire::CallFrame& frame) {
  if (const auto& hook = call_engine_hooks().on_call_frame) return hook(frame);
  calls_log()->debug("call frame arm {} dropped: no call engine", static_cast<int>(frame.kind_case()));
}

void handle_call_signal_frame(const wire::CallSignalFrame& frame) {
  if (const auto& hook = call_engine_hooks().on_call_signal_frame) return hook(frame);
  calls_log()->debug("call signal frame dropped: no call engine");
}

}  // namespace tavik::calls
