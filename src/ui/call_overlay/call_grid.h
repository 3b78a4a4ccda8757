#pragma once
// The call's tile grid: fixed seats (two in one column for a 1:1 call,
// sixteen in four rows of four for a group call), one tile per participant
// in the seat its slot names, and a focus view that shows one seat alone
// (CALL_FOCUSED_SLOT). A tile body stacks the participant's <video> (the id
// the call script attaches the stream to), the <canvas id="<id>-frame">
// where the native frames are drawn, a black cover while there is no
// picture, the name strip and the state marks; the own tile carries the
// user's microphone and camera buttons. Main thread only.

#include <cstdint>
#include <optional>
#include <vector>

#include "src/ui/calls/call_state.h"
#include "veltra/vdom/element.h"

namespace tavik::call_overlay {

// The grid box's id: the in-call surface holds the grid in it.
inline constexpr std::string_view kCallGridBoxId = "app-call-grid";

struct CallGridProps {
  calls::CallMode mode = calls::CallMode::Voice1on1;
  bool operator==(const CallGridProps&) const = default;
};

struct CallTileProps {
  calls::CallParticipant participant;
  calls::CallMode mode = calls::CallMode::Voice1on1;
  bool operator==(const CallTileProps&) const = default;
};

// Seats of a mode: 2 for 1:1, 16 for group; columns 1 or 4.
std::uint32_t call_seat_count(calls::CallMode mode);
std::uint32_t call_seat_columns(calls::CallMode mode);

// For each seat, the index in `participants` of its occupant: the first
// participant with that slot. Slots at or past the seat count have no seat.
std::vector<std::optional<std::size_t>> call_seat_occupants(
    const std::vector<calls::CallParticipant>& participants, std::uint32_t seat_count);

veltra::Element CallGridLayout(const CallGridProps& props);
veltra::Element CallTileBody(const CallTileProps& props);
veltra::Element SelfTileControls(const CallGridProps& props);

// The grid box holding CallGridLayout(mode): what the in-call surface shows
// in its middle.
veltra::Element call_grid_box(calls::CallMode mode);

}  // namespace tavik::call_overlay
