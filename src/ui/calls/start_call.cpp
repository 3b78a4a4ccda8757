/*
 * Holds one process-wide table of call engine callbacks, which the installer replaces whole and
 * start_call reads afresh on each use.
 */
#include "src/ui/calls/start_call.h"

#include <utility>

#include "veltra/hook_registry.h"
#include "veltra/logging.h"

namespace tavik::calls {

namespace {

// The function-local static is built on first use, so taking its address in the hook registration
// below cannot meet an unconstructed table.
CallEngineHooks& installed() {
  static CallEngineHooks hooks;
  return hooks;
}

}  // namespace

void install_call_engine_hooks(CallEngineHooks hooks) { installed() = std::move(hooks); }
const CallEngineHooks& call_engine_hooks() { return installed(); }

VELTRA_REGISTER_HOOKS(CallEngineHooks, &installed(), start_call, on_call_roster, on_call_frame,
                      on_call_signal_frame, on_realtime_reopened);

void start_call(std::string_view channel_id, std::string_view title, bool group, bool video) {
  if (!installed().start_call) {
    veltra::log::logger("calls")->warn("start_call: no call engine installed (channel {})", channel_id);
    return;
  }
  installed().start_call(std::string(channel_id), std::string(title), group, video);
}

}  // namespace tavik::calls
