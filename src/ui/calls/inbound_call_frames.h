#pragma once
// The call frames of the realtime channel: the group-call roster, the call
// state frames and the signalling frames. Main thread only.
//
// The call state machine and the page's call script are not built yet: each
// entry point only logs what came.

#include "wire/proto/call_frames.pb.h"

namespace tavik::calls {

void handle_call_roster(const wire::CallRoster& roster);
void handle_call_frame(const wire::CallFrame& frame);
void handle_call_signal_frame(const wire::CallSignalFrame& frame);

}  // namespace tavik::calls
