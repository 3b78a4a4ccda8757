#pragma once
// The three steps of a peer's events that belong to the call flows: a local
// ICE candidate to forward, a remote track of a relay peer, and a direct
// connection that reported "failed". Until the flows join the driver they
// only log what they were given.

#include <string>

#include <nlohmann/json.hpp>

namespace tavik::call_engine {

// Which peer an event came from.
struct PeerContext {
  std::string call_id;
  std::string address;  // the channel id of a direct call, the room of a relay call
  bool relay = false;
};

// An "ice_candidate" event.
void forward_local_candidate(const PeerContext& peer, const nlohmann::json& event);
// A "track" event of a relay peer.
void apply_relay_track(const PeerContext& peer, const nlohmann::json& event);
// The direct connection reported "failed": arm the relay fallback.
void arm_relay_fallback(const PeerContext& peer);

}  // namespace tavik::call_engine
