#pragma once
// CallOverlay: everything the user sees of a call, above every screen. Three
// layers in document order: the component of the current call state (the
// ring screen for an incoming call, the in-call surface while a call is
// placed or running, the ended toast just after it ends), the call notice
// modal (CALL_NOTICE, "OK") and the room-full modal (CALL_ROOM_FULL). It
// takes everything from the call globals and calls the call flows'
// operations. Main thread only.

#include <cstdint>

#include "src/ui/calls/call_state.h"
#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

// The ended toast clears itself after this long.
inline constexpr std::int64_t kEndedToastMs = 4'000;

veltra::Element CallOverlay();

// Full-window ring with the caller's picture and name, Decline and Accept
// (the call engine ends a ring nobody answers).
veltra::Element IncomingRingScreen();

struct EndedToastProps {
  calls::CallOutcome outcome;
  std::int64_t ended_at_ms = 0;
  calls::CallMode mode = calls::CallMode::Voice1on1;
  bool operator==(const EndedToastProps&) const = default;
};
veltra::Element EndedToast(const EndedToastProps& props);

// The "Screen share unavailable" modal for CALL_MEDIA_NOTICE; the in-call
// surface places it over itself.
veltra::Element ScreenShareErrorModal();

}  // namespace tavik::call_overlay
