#pragma once
// Ending the current call on this client: its call line is closed in place,
// the service is told why the call ended, and CALL_STATE becomes Ended so the
// ended toast shows. Main thread only.
//
// The end request belongs to the service API client, a layer above: the
// wiring root installs it. While none is installed an end is logged and
// nothing is sent.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/calls/call_state.h"

namespace tavik::calls {

struct CallLogHooks {
  // Starts the best-effort POST /v1/calls/end in the background; returns at once.
  // `duration_secs`: the call's own length, for a call that connected.
  std::function<void(std::string call_id, std::string reason, std::optional<std::uint64_t> duration_secs)>
      spawn_call_end;
};

void install_call_log_hooks(CallLogHooks hooks);

// The reason word the service is told, or empty when the outcome sends no
// end request (TimeLimit, AlreadyEnded). `connected`: the call reached Active.
// A busy callee's decline is a decline to the service.
std::string_view call_end_reason(const CallOutcome& outcome, bool connected);

// How much of a connected call counts: all of it until now, up to when its
// media stopped (a lost peer), or none (nothing ever came through).
struct CallSpan {
  std::int64_t media_ended_at_ms = 0;  // 0: until now
  bool carried_media = true;
};

// Reads CALL_STATE (now from the wall clock):
// - a live 1:1 call whose outcome has a reason: the end request is spawned,
//   with the call's duration s when it connected and carried media;
// - a live 1:1 call in a known chat: ENDED_CALL_IDS gets its id, and every
//   pending line of that call in the chat's cached list is closed:
//     connected, with media:   "[app-call:<id>:<mode>:ended:<s>] Call · MM:SS"
//     declined or busy, not connected, or connected without media:
//                              "[app-call:<id>:<mode>:ended:0] Call ended"
//     otherwise:               "[app-call:<id>:<mode>:missed] Missed [video ]call"
//   with s = max(0, until - connected_at_ms) / 1000, until being now, or
//   `span.media_ended_at_ms` when given (a lost peer's call counts up to the
//   loss); a changed list is saved and the refresh tick bumped once;
// - a group call: no line and no request.
// Then, always: CALL_STATE = Ended{outcome, now, mode (Voice1on1 without a
// call)}, CALL_MINIMIZED = false.
void append_call_log_message(CallOutcome outcome, CallSpan span = {});

// A call that rang here unseen while another call lived (answered busy):
// ENDED_CALL_IDS gets its id and its pending lines in the chat's cached list
// close as missed. CALL_STATE, the other call's, is left alone; the service
// hears of the end from the caller.
void close_missed_call_line(const std::string& call_id, const std::string& channel_id);

// "MM:SS" of whole seconds; minutes are not capped (3725 -> "62:05").
std::string call_duration_text(std::uint64_t seconds);

}  // namespace tavik::calls
