#pragma once
// Call signalling over the realtime channel: the engine's signal words made
// into frames and queued, and the call frames that arrive routed into the
// call flows and the roster store. Two addressing schemes that never mix: a
// direct call is addressed by call id and channel id (CallSignalFrame), a
// relay call by its room (CallFrame). Main thread only.

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "wire/proto/call_frames.pb.h"
#include "wire/proto/wire_frame.pb.h"

namespace tavik::call_engine {

// The frame of a direct-call signal word, or none for an unknown word:
//   "ice_candidate"     IceCandidate {"candidate", "sdpMid" (text), "sdpMLineIndex" (unsigned)}
//   "sdp_offer"         CallSignalSdpOffer {"sdp"}
//   "sdp_answer"        CallSignalSdpAnswer {"sdp"}
//   "call_hangup"       CallHangup
//   "call_decline"      CallDecline {"busy": true when the callee is in another call}
//   "call_fallback_sfu" CallFallbackSfu {"sfu_room"}
// A missing or non-text text key reads as "".
std::optional<wire::WireFrame> call_signal_wire_frame(std::string_view call_id, std::string_view channel_id,
                                                      std::string_view word, const nlohmann::json& payload);

// The frame of a room signal word, or none for an unknown word:
//   "ice" CallIce {"candidate"}, "sdp_offer" CallSdpOffer {"sdp"}, "leave"
//   CallLeave, "mute_state" CallMuteState {"muted": true unless a boolean}.
std::optional<wire::WireFrame> room_wire_frame(std::string_view sfu_room, std::string_view word,
                                               const nlohmann::json& payload);

// Open the realtime channel and queue the frame; an unknown word is dropped
// without a word. Nothing is awaited or reported.
void send_call_signal(std::string_view call_id, std::string_view channel_id, std::string_view word,
                      const nlohmann::json& payload);
void send_call_hangup(std::string_view call_id, std::string_view channel_id);
void send_room_signal(std::string_view sfu_room, std::string_view word, const nlohmann::json& payload);

// The inbound call frames (the dispatcher hands them over through the
// wiring root). Hostile input: a frame for a call that is not the current
// one is dropped silently, and a direct call's answer, candidate, hang-up,
// decline or fallback counts only from the call's other party (its `from`,
// stamped by the service: the account whose offer rang here, or the peer of
// the direct chat called); an offer is checked by may_ring.
void handle_call_signal_frame(const wire::CallSignalFrame& frame);
void handle_room_frame(const wire::CallFrame& frame);
// The roster store of the channel, and the current call's tiles.
void handle_call_roster(const wire::CallRoster& roster);

}  // namespace tavik::call_engine
