#pragma once
// InCallSurface: the screen of a call being placed or joined (Outgoing) and
// of a connected call (Active). A header with the mode and the link quality,
// an audio-trouble banner with its two remedies, the tile grid, and a bottom
// bar with the participants sheet, the end control and the timer. It shrinks
// into a 104×52 mini window that the user drags by its strip, so the rest of
// the client stays usable; the grid stays mounted in both forms. Its one
// long-lived task ticks the timer text every second while a call is live
// (the call engine keeps the call's limits). An answered 1:1 call whose
// media do not flow yet reads "Connecting…" in place of the timer. Main
// thread only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "src/ui/calls/call_state.h"
#include "src/ui/calls/call_window_position.h"
#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

// "MM:SS" of whole minutes and seconds; minutes are not capped
// (3,725,000 ms gives "62:05").
std::string format_call_timer(std::uint64_t ms);

// "1-on-1 call", "1-on-1 video call", "group call", "group video call".
std::string_view call_mode_label(calls::CallMode mode);
// How many a call of the mode holds: 16 in a group, 2 one-to-one.
std::uint32_t call_capacity(calls::CallMode mode);

// "Ringing MM:SS" while Outgoing, "In call MM:SS" while Active (never
// negative, whatever the clock did), empty otherwise.
std::string call_timer_text(const calls::CallState& state, std::int64_t ring_started_at_ms,
                            std::int64_t now_ms);

// The root's inline style: the mini window at the position (10, 10 when
// none), the top 58vh for a group call, the whole window one-to-one.
std::string call_surface_root_style(bool minimized, bool group,
                                    const std::optional<calls::CallWindowPosition>& position);

// Ends the grid's focus view.
void reset_screen_share();

// Takes the tile grid of the call's mode as the grid box's child.
struct InCallSurfaceProps {
  veltra::Element (*grid)(const calls::CallMode&) = nullptr;
  bool operator==(const InCallSurfaceProps&) const = default;
};

// Root id "call-pip-root", grid box id "call-grid-box".
veltra::Element InCallSurface(const InCallSurfaceProps& props);

}  // namespace tavik::call_overlay
