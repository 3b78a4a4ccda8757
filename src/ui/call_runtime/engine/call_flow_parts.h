#pragma once
// What the call flows' files share (call_flows.cpp, call_relay_moves.cpp,
// call_media_switch.cpp): whether a flow's call is still the current one,
// the live peer's bookkeeping, the own and peer tiles, what the own controls
// send, and the view flags a flow resets. Main thread only; for this module's
// flows alone.

#include <cstdint>
#include <string>
#include <vector>

#include "src/ui/call_runtime/engine/call_script_driver.h"
#include "src/ui/calls/call_state.h"
#include "src/ui/calls_api/call_requests.h"
#include "veltra/vdom/global_state.h"

namespace tavik::call_engine {

// The ICE servers of the live call's relay room, for a rejoin.
inline veltra::GlobalState<std::vector<calls_api::IceServer>> RELAY_ICE_SERVERS;

std::int64_t now_ms();
// Whether `call_id` is still the current call; a flow checks it after every wait.
bool still_current(const std::string& call_id);
// Stops a peer this flow opened but will not keep: its capture goes with it.
void close_peer(const PeerScript& peer, const std::string& call_id);
// Makes `peer` the live call's peer (closing the one before) and starts its
// event pump; a direct call's fresh capture follows the own controls.
void store_active_peer(const PeerScript& peer, calls::ActiveNativePeer record);

// What the own controls show: the microphone sends unless muted or dropped,
// the camera only while it is chosen.
bool microphone_sends();
bool camera_sends();
void send_track_enabled(const PeerScript& peer, const std::string& call_id, const char* kind, bool on);

// The tiles of a 1:1 call: the user's own and the peer's.
calls::CallParticipant own_tile(std::uint32_t slot, bool camera_off);
calls::CallParticipant peer_tile(const calls::CallInfo& info, std::uint32_t slot);
void set_own_camera_off(bool off);
void clear_speaking();
// What capture obtained decides the own tile and what this client sends; a
// device that is missing is told once, and the call goes on.
void apply_obtained_media(const AcquiredMedia& media, bool want_audio, bool want_video);

void reset_screen_share();
void clear_view_flags();
void forget_media_flow();

}  // namespace tavik::call_engine
