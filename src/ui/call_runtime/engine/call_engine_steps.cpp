/*
 * Turns the events of a call's peer connection into outgoing signals, tile changes or a timer. The
 * tile steps share one pattern: copy CALL_PARTICIPANTS, edit the copy, and set it back only when
 * something changed, so a repeated event publishes nothing. A direct call has one fixed remote
 * tile, while a relay call gains a tile for each new stream id, with its account from
 * relay_stream_map and its slot and mute flag from the roster.
 */
#include "src/ui/call_runtime/engine/call_engine_steps.h"

#include <algorithm>
#include <set>
#include <utility>

#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/call_runtime/engine/call_peer_config.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/calls/call_roster.h"
#include "src/ui/calls/call_state.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/account/profile_prefetch.h"
#include "veltra/spawn.h"

namespace tavik::call_engine {

std::string text_of(const nlohmann::json& event, const char* field) {
  const auto it = event.find(field);
  return it != event.end() && it->is_string() ? it->get<std::string>() : std::string();
}

namespace {

// Bounds the search for a free slot to 0 through 15; a slot named by the roster is not held to it.
constexpr std::uint32_t kRelaySlots = 16;

// The seat's slot and mute flag of the account in the current call's roster.
std::optional<std::uint32_t> roster_slot(const std::string& channel, const std::string& account) {
  // A channel with no list and an account missing from its list both give nullopt, which sends
  // apply_relay_track to its own slot search.
  const auto& lists = calls::CALL_ROSTER_SLOTS.peek();
  const auto found = lists.find(channel);
  if (found == lists.end()) return std::nullopt;
  for (const auto& [who, slot] : found->second)
    if (who == account) return slot;
  return std::nullopt;
}

// Nullopt is kept apart from false, because the caller treats an unknown flag as muted.
std::optional<bool> roster_muted(const std::string& channel, const std::string& account) {
  const auto& lists = calls::CALL_ROSTER_MUTED.peek();
  const auto found = lists.find(channel);
  if (found == lists.end()) return std::nullopt;
  for (const auto& [who, muted] : found->second)
    if (who == account) return muted;
  return std::nullopt;
}

}  // namespace

void forward_local_candidate(const PeerContext& peer, const nlohmann::json& event) {
  const std::string candidate = text_of(event, "candidate");
  if (candidate.empty()) return;
  // A relay room gets the candidate text alone; a direct peer also gets sdpMid and sdpMLineIndex,
  // passed on as they came and left out when absent.
  if (peer.relay) {
    send_room_signal(peer.address, "ice", {{"candidate", candidate}});
    return;
  }
  nlohmann::json payload = {{"candidate", candidate}};
  if (const auto mid = event.find("sdpMid"); mid != event.end()) payload["sdpMid"] = *mid;
  if (const auto line = event.find("sdpMLineIndex"); line != event.end()) payload["sdpMLineIndex"] = *line;
  send_call_signal(peer.call_id, peer.address, "ice_candidate", payload);
}

void apply_direct_track(const nlohmann::json& event) {
  if (text_of(event, "kind") != "video") return;
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  const auto tile =
      std::ranges::find(tiles, std::string_view("app-remote-video"), &calls::CallParticipant::element_id);
  // The iterator points into the local copy, so the edit has to come before that copy is moved
  // into the state.
  if (tile == tiles.end() || !tile->camera_off) return;
  tile->camera_off = false;
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

void apply_remote_video(const nlohmann::json& event) {
  const auto on = event.find("on");
  if (on == event.end() || !on->is_boolean()) return;
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  const auto tile =
      std::ranges::find(tiles, std::string_view("app-remote-video"), &calls::CallParticipant::element_id);
  // The event says "on" and the tile stores "off", so the values are compared inverted: on=true
  // with camera_off=false already agrees and changes nothing.
  if (tile == tiles.end() || tile->camera_off == !on->get<bool>()) return;
  tile->camera_off = !on->get<bool>();
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

void apply_remote_audio(const nlohmann::json& event) {
  const auto muted = event.find("muted");
  if (muted == event.end() || !muted->is_boolean()) return;
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  const auto tile =
      std::ranges::find(tiles, std::string_view("app-remote-video"), &calls::CallParticipant::element_id);
  if (tile == tiles.end() || tile->muted == muted->get<bool>()) return;
  tile->muted = muted->get<bool>();
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

void apply_relay_track(const PeerContext& peer, const nlohmann::json& event) {
  (void)peer;
  const bool video = text_of(event, "kind") == "video";
  const std::string element_id = call_tile_id(text_of(event, "streamId"));
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  // Tracks with the same stream id share a tile. If audio comes first the tile starts covered and
  // the later video uncovers it; audio coming after video leaves the picture showing.
  if (const auto tile = std::ranges::find(tiles, element_id, &calls::CallParticipant::element_id);
      tile != tiles.end()) {
    if (video && tile->camera_off) {
      tile->camera_off = false;
      calls::CALL_PARTICIPANTS.set(std::move(tiles));
    }
    return;
  }
  calls::CallParticipant tile;
  tile.element_id = element_id;
  tile.camera_off = !video;
  tile.display_name = "Participant";
  const auto& map = calls::CALL_RUNTIME->relay_stream_map;
  // A mid without a mapping still gets a tile, with no account and the name "Participant".
  const auto mapped = map.find(text_of(event, "mid"));
  const std::string channel = current_call_channel().value_or(std::string());
  std::optional<std::uint32_t> slot;
  if (mapped != map.end()) {
    tile.account_id = mapped->second;
    if (const auto profile = api::cached_profile(tile.account_id)) {
      if (!profile->display_name().empty()) tile.display_name = profile->display_name();
      tile.avatar_url = profile->avatar_url();
    } else {
      // The profile is only requested here; this tile is added at once under the placeholder name.
      api::request_profile_by_id(tile.account_id);
    }
    slot = roster_slot(channel, tile.account_id);
    // Muted is assumed until the roster says otherwise.
    tile.muted = roster_muted(channel, tile.account_id).value_or(true);
  }
  if (!slot) {
    std::set<std::uint32_t> used;
    for (const auto& other : tiles) used.insert(other.slot);
    // Takes the lowest slot no tile holds: with 0, 1 and 3 in use the new tile gets 2. When all 16
    // are taken, no tile is added.
    for (std::uint32_t n = 0; n < kRelaySlots && !slot; ++n)
      if (!used.contains(n)) slot = n;
    if (!slot) return;
  }
  tile.slot = *slot;
  tiles.push_back(std::move(tile));
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

void arm_relay_fallback(const PeerContext& peer) {
  // Only the call id goes to the timer, which runs detached, so this step returns without waiting
  // for it.
  veltra::spawn_detached(relay_fallback_timer(peer.call_id));
}

}  // namespace tavik::call_engine
