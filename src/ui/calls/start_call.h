#pragma once
// The call engine's entry points for the screens and the realtime channel.
// The engine lives above this layer: the wiring root installs it here. While
// none is installed a start is logged and nothing happens. Main thread only.

#include <functional>
#include <string>
#include <string_view>

#include "wire/proto/call_frames.pb.h"

namespace tavik::calls {

struct CallEngineHooks {
  // Places a call (returns at once; the flow runs as a task).
  std::function<void(std::string channel_id, std::string title, bool group, bool video)> start_call;
  // The call frames of the realtime channel.
  std::function<void(const wire::CallRoster&)> on_call_roster;
  std::function<void(const wire::CallFrame&)> on_call_frame;
  std::function<void(const wire::CallSignalFrame&)> on_call_signal_frame;
  // The realtime channel opened again after it had been open (the page came
  // back after a crash, the connection dropped): a relay call rejoins its
  // room, which let this member go with the old session.
  std::function<void()> on_realtime_reopened;
};

void install_call_engine_hooks(CallEngineHooks hooks);
const CallEngineHooks& call_engine_hooks();

// Places a 1:1 or group call in the chat; `title` labels the call.
void start_call(std::string_view channel_id, std::string_view title, bool group, bool video);

}  // namespace tavik::calls
