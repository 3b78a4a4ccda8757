// A call's moves to the relay: a failing direct call carries its tracks to a
// relay room, a relay call whose realtime session dropped joins its room
// again with a new peer, and the timer a failed connection arms.

#include <utility>

#include "src/ui/call_runtime/engine/call_flow_parts.h"
#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "veltra/call_media.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::call_engine {

using calls::CALL_RUNTIME;
using calls::CallInfo;
using calls::CallParticipant;

veltra::Task<void> fallback_to_relay(std::string call_id) {
  // Only the live call moves: a peer or a signal of a call that is over asks
  // the service for no room.
  if (CALL_RUNTIME->fallback_attempted || !still_current(call_id)) co_return;
  CALL_RUNTIME->fallback_attempted = true;
  auto moved = co_await calls_api::request_fallback_to_relay(call_id);
  if (!moved) {
    if (still_current(call_id)) end_call_failed(moved.error());
    co_return;
  }
  const std::string channel_id = current_call_channel().value_or(std::string());
  send_call_signal(call_id, channel_id, "call_fallback_sfu", {{"sfu_room", moved->sfu_room}});
  auto old = std::exchange(CALL_RUNTIME->active_peer, std::nullopt);
  auto old_script = std::exchange(*ACTIVE_PEER_SCRIPT, nullptr);
  if (!old || !old_script) {
    if (still_current(call_id)) end_call_failed("no active P2P connection to fall back from");
    co_return;
  }
  send_sequenced_command(old_script, call_id, {{"cmd", "detach"}}, "detach", true);
  const auto fail = [&](const std::string& text) {
    if (auto* media = veltra::installed_call_media()) media->stop_local_tracks();
    if (still_current(call_id)) end_call_failed(text);
  };
  auto peer = open_call_peer(CallTransportKind::SfuFallback, moved->ice_servers);
  if (!peer) {
    fail("call media unavailable");
    co_return;
  }
  *RELAY_ICE_SERVERS = moved->ice_servers;
  const PeerContext context{call_id, moved->sfu_room, true};
  send_call_command(*peer, {{"cmd", "transplantTracks"}});
  auto ready = co_await wait_for_call_event(peer, context, {"media_ready"});
  if (!ready) {
    close_peer(peer, call_id);
    fail(ready.error());
    co_return;
  }
  send_call_command(*peer, {{"cmd", "createOffer"}});
  auto offer = co_await wait_for_call_event(peer, context, {"local_offer"});
  const std::string sdp = offer ? text_of(*offer, "sdp") : std::string();
  if (!offer || sdp.empty()) {
    close_peer(peer, call_id);
    fail(offer ? std::string("SFU fallback offer missing sdp") : offer.error());
    co_return;
  }
  if (!still_current(call_id)) {
    close_peer(peer, call_id);
    co_return;
  }
  store_active_peer(peer, {call_id, moved->sfu_room, true});
  send_room_signal(moved->sfu_room, "sdp_offer", {{"sdp", sdp}});
  // The room seats a newcomer muted, and its roster marks the tiles: the
  // microphone's state goes with the join, or the other side reads "Muted"
  // over a voice it hears.
  send_room_signal(moved->sfu_room, "mute_state", {{"muted", calls::CALL_MUTED.peek()}});
}

veltra::Task<void> rejoin_relay_room_flow() {
  const auto& active = CALL_RUNTIME->active_peer;
  const auto* live = calls::live_call_info(calls::CALL_STATE.peek());
  if (!active || !active->relay || active->address.empty() || live == nullptr ||
      live->call_id != active->call_id)
    co_return;
  const CallInfo info = *live;
  const std::string room = active->address;
  const bool group = calls::is_group_mode(info.mode);
  // The old peer goes without a word to the room (it forgot this member
  // already); its tracks move on to the new one.
  CALL_RUNTIME->active_peer.reset();
  auto old_script = std::exchange(*ACTIVE_PEER_SCRIPT, nullptr);
  if (old_script) send_sequenced_command(old_script, info.call_id, {{"cmd", "detach"}}, "detach", true);
  // The room numbers its streams anew: the others' tiles come back with them.
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  if (group) std::erase_if(tiles, [](const CallParticipant& tile) { return !tile.is_self; });
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
  CALL_RUNTIME->relay_stream_map.clear();
  auto peer =
      open_call_peer(group ? CallTransportKind::Sfu : CallTransportKind::SfuFallback, *RELAY_ICE_SERVERS);
  if (!peer) {
    if (still_current(info.call_id)) end_call_failed("call media unavailable");
    co_return;
  }
  const PeerContext context{info.call_id, room, true};
  send_call_command(*peer, {{"cmd", "transplantTracks"}});
  auto ready = co_await wait_for_call_event(peer, context, {"media_ready"});
  if (ready) {
    send_call_command(*peer, {{"cmd", "createOffer"}});
    ready = co_await wait_for_call_event(peer, context, {"local_offer"});
  }
  const std::string sdp = ready ? text_of(*ready, "sdp") : std::string();
  if (!still_current(info.call_id) || sdp.empty()) {
    close_peer(peer, info.call_id);
    if (still_current(info.call_id)) end_call_failed(ready ? "SFU offer missing sdp" : ready.error());
    co_return;
  }
  store_active_peer(peer, {info.call_id, room, true});
  send_room_signal(room, "sdp_offer", {{"sdp", sdp}});
  send_room_signal(room, "mute_state", {{"muted", calls::CALL_MUTED.peek()}});
}

void rejoin_relay_room() { veltra::spawn_detached(rejoin_relay_room_flow()); }

veltra::Task<void> relay_fallback_timer(std::string call_id) {
  if (kRelayFallbackAfterMs > 0) co_await veltra::sleep(kRelayFallbackAfterMs);
  if (!CALL_RUNTIME->fallback_armed) co_return;
  CALL_RUNTIME->fallback_armed = false;
  const auto& active = CALL_RUNTIME->active_peer;
  if (!active || active->call_id != call_id) co_return;
  if (!still_current(call_id)) {
    // The call ended (or the next one is ringing) before its peer's failure
    // came: the peer goes, and nothing is hung up or moved.
    close_stale_active_native_peer();
    co_return;
  }
  const auto* live = std::get_if<calls::call_states::Active>(&calls::CALL_STATE.peek());
  if (!active->relay && live != nullptr && !calls::is_group_mode(live->info.mode)) {
    co_await fallback_to_relay(call_id);
  } else {
    hang_up_call();
  }
}

}  // namespace tavik::call_engine
