#pragma once
// The three steps of a peer's events that belong to the call flows: a local
// ICE candidate to forward (none when its text is empty), a remote track of
// a relay peer (a tile, seated from the roster), and a connection that
// reported "failed" (the 20-second relay fallback timer).

#include <string>

#include <nlohmann/json.hpp>

namespace tavik::call_engine {

// Which peer an event came from.
struct PeerContext {
  std::string call_id;
  std::string address;  // the channel id of a direct call, the room of a relay call
  bool relay = false;
};

// The text of `field` of a peer's event; empty where it is missing or not a
// string.
std::string text_of(const nlohmann::json& event, const char* field);

// An "ice_candidate" event.
void forward_local_candidate(const PeerContext& peer, const nlohmann::json& event);
// A "track" event of a relay peer.
void apply_relay_track(const PeerContext& peer, const nlohmann::json& event);
// A "track" event of a direct peer: its video uncovers the peer's tile
// ("app-remote-video"), which starts covered until the peer's video comes.
void apply_direct_track(const nlohmann::json& event);
// A 1:1 peer's {"t": "remote_video", "on": bool}: the other side's picture
// stopped (its camera off) or came back. A stopped picture covers the peer's
// tile rather than leaving its last frame frozen there.
void apply_remote_video(const nlohmann::json& event);
// A 1:1 peer's {"t": "remote_audio", "muted": bool}: its microphone went
// silent (muted) or sounds again; the peer's tile shows the mute badge. The
// service carries no mute of a direct call.
void apply_remote_audio(const nlohmann::json& event);
// The connection reported "failed": the driver has set fallback_armed; this
// starts the timer.
void arm_relay_fallback(const PeerContext& peer);

}  // namespace tavik::call_engine
