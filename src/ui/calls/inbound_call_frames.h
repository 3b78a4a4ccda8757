#pragma once
// The call frames of the realtime channel: the group-call roster, the relay
// room frames and the direct-call signalling frames, handed to the call
// engine (CallEngineHooks, start_call.h). Without an engine they are logged
// and dropped. Main thread only.

#include "wire/proto/call_frames.pb.h"

namespace tavik::calls {

void handle_call_roster(const wire::CallRoster& roster);
void handle_call_frame(const wire::CallFrame& frame);
void handle_call_signal_frame(const wire::CallSignalFrame& frame);

}  // namespace tavik::calls
