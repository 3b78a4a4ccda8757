/*
 * Translates between the engine's JSON signal words and the wire's protobuf frames. Going out, a
 * word and its payload become a frame, which is encoded and queued on the realtime channel. Coming
 * in, a frame is matched by kind and checked against the live call, its other party or the active
 * room before it reaches a call flow; offers go to the offer flow, which does its own check.
 * Rosters update the channel's stores first and the current call's tiles after. The stores are
 * changed by copying with peek, editing the copy and setting it back, and longer flows are spawned
 * so that a handler returns at once.
 */
#include "src/ui/call_runtime/engine/call_signalling.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "src/ui/call_runtime/engine/call_flows.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/calls/call_roster.h"
#include "src/ui/calls/call_state.h"
#include "src/ui/state/identity/identity.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "wire/outbound_frames.h"
#include "wire/wire_frame_codec.h"

namespace tavik::call_engine {

namespace {

using nlohmann::json;

// The type is checked before the read because get throws on a mismatch; a payload such as {"sdp":
// 5} therefore reads as empty text instead of failing the send.
std::string text_key(const json& payload, const char* key) {
  if (!payload.is_object()) return {};
  const auto it = payload.find(key);
  return it != payload.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A template because the generated message classes share these setters by name but have no common
// base that declares them.
template <typename Kind>
void address(Kind& kind, std::string_view call_id, std::string_view channel_id) {
  kind.set_call_id(std::string(call_id));
  kind.set_channel_id(std::string(channel_id));
}

void queue(const wire::WireFrame& frame) {
  // Opened before each send, so callers need not know whether the channel is already up.
  wire::open_realtime_channel();
  wire::send_wire_frame(wire::encode_wire_frame(frame));
}

// Whether a direct call's frame comes from the other party of the live call
// it names. The service stamps `from`; a frame without it, from this user, or
// from anyone else is dropped (and logged). The party of an outgoing call is
// the chat's peer as its record names it; where no record does, only the
// answer binds it (the service relays a chat's call frames to its members
// alone), so a stranger's hang-up, decline or candidate before it is never
// taken, nor anything from a third account after it.
template <typename Kind>
bool from_call_party(const Kind& kind, bool binds_party = false) {
  if (current_call_id() != kind.call_id()) return false;  // not the live call: dropped silently
  auto& party = calls::CALL_RUNTIME->direct_party;
  // An absent sender and an empty one are treated alike, and neither can match or bind a party.
  const std::string from = kind.has_from() ? kind.from() : std::string();
  // The party record must belong to this very call; one left from an earlier call must not vouch
  // for a sender in this one.
  if (party.call_id == kind.call_id() && !from.empty()) {
    if (party.account == from) return true;
    // Example: an outgoing call c1 has no known account yet. A hang-up from B is dropped, an
    // answer from B stores B, and from then on a candidate from B passes while one from C is
    // dropped. An answer sent by this user's own account never binds.
    if (party.account.empty() && binds_party && !identity::is_signed_in_account(from)) {
      party.account = from;
      return true;
    }
  }
  veltra::log::logger("calls")->warn("call frame for {} dropped: {} is not the other party of the call",
                                     kind.call_id(), from.empty() ? std::string("no sender") : from);
  return false;
}

}  // namespace

std::optional<wire::WireFrame> call_signal_wire_frame(std::string_view call_id, std::string_view channel_id,
                                                      std::string_view word, const json& payload) {
  wire::WireFrame frame;
  // A mutable_ accessor also selects that member of the oneof, so touching the branch's message is
  // what gives the frame its kind.
  auto& signal = *frame.mutable_call_signal_frame();
  if (word == "ice_candidate") {
    auto& ice = *signal.mutable_ice_candidate();
    address(ice, call_id, channel_id);
    ice.set_candidate(text_key(payload, "candidate"));
    if (payload.is_object()) {
      // Left unset unless it is text, so the receiver can tell a missing mid from an empty one.
      if (const auto mid = payload.find("sdpMid"); mid != payload.end() && mid->is_string())
        ice.set_sdp_mid(mid->get<std::string>());
      // The range is checked on the 64-bit value before narrowing: -1 or 4294967296 would
      // otherwise wrap into a valid-looking index. Such a value leaves the field unset, and the
      // candidate is still sent.
      if (const auto line = payload.find("sdpMLineIndex");
          line != payload.end() && line->is_number_integer() && line->get<std::int64_t>() >= 0 &&
          line->get<std::int64_t>() <= UINT32_MAX)
        ice.set_sdp_mline_index(line->get<std::uint32_t>());
    }
  } else if (word == "sdp_offer") {
    auto& offer = *signal.mutable_call_signal_sdp_offer();
    address(offer, call_id, channel_id);
    offer.set_sdp(text_key(payload, "sdp"));
  } else if (word == "sdp_answer") {
    auto& answer = *signal.mutable_call_signal_sdp_answer();
    address(answer, call_id, channel_id);
    answer.set_sdp(text_key(payload, "sdp"));
  } else if (word == "call_hangup") {
    address(*signal.mutable_call_hangup(), call_id, channel_id);
  } else if (word == "call_decline") {
    auto& decline = *signal.mutable_call_decline();
    address(decline, call_id, channel_id);
    if (payload.is_object()) {
      const auto busy = payload.find("busy");
      // Nothing but a boolean true counts as busy; a missing key or a text value gives a plain
      // decline.
      decline.set_busy(busy != payload.end() && busy->is_boolean() && busy->get<bool>());
    }
  } else if (word == "call_fallback_sfu") {
    auto& fallback = *signal.mutable_call_fallback_sfu();
    address(fallback, call_id, channel_id);
    fallback.set_sfu_room(text_key(payload, "sfu_room"));
  } else {
    // The frame begun above is discarded, so callers never see one without a kind.
    return std::nullopt;
  }
  return frame;
}

std::optional<wire::WireFrame> room_wire_frame(std::string_view sfu_room, std::string_view word,
                                               const json& payload) {
  wire::WireFrame frame;
  auto& room = *frame.mutable_call_frame();
  const std::string id(sfu_room);
  if (word == "ice") {
    room.mutable_call_ice()->set_sfu_room(id);
    room.mutable_call_ice()->set_candidate(text_key(payload, "candidate"));
  } else if (word == "sdp_offer") {
    room.mutable_call_sdp_offer()->set_sfu_room(id);
    room.mutable_call_sdp_offer()->set_sdp(text_key(payload, "sdp"));
  } else if (word == "leave") {
    room.mutable_call_leave()->set_sfu_room(id);
  } else if (word == "mute_state") {
    const auto muted = payload.is_object() ? payload.find("muted") : payload.end();
    room.mutable_call_mute_state()->set_sfu_room(id);
    // Anything unclear is announced as muted: {"muted": "no"} and an empty object both give true,
    // and {"muted": false} is what reports an open microphone.
    room.mutable_call_mute_state()->set_muted(
        payload.is_object() && muted != payload.end() && muted->is_boolean() ? muted->get<bool>() : true);
  } else {
    return std::nullopt;
  }
  return frame;
}

void send_call_signal(std::string_view call_id, std::string_view channel_id, std::string_view word,
                      const json& payload) {
  // An unknown word stops here, before queue, so it does not open the channel either.
  if (auto frame = call_signal_wire_frame(call_id, channel_id, word, payload)) queue(*frame);
}

void send_call_hangup(std::string_view call_id, std::string_view channel_id) {
  send_call_signal(call_id, channel_id, "call_hangup", json::object());
}

void send_room_signal(std::string_view sfu_room, std::string_view word, const json& payload) {
  if (auto frame = room_wire_frame(sfu_room, word, payload)) queue(*frame);
}

void handle_call_signal_frame(const wire::CallSignalFrame& frame) {
  using Kind = wire::CallSignalFrame::KindCase;
  switch (frame.kind_case()) {
    case Kind::kIceCandidate: {
      const auto& ice = frame.ice_candidate();
      if (!from_call_party(ice)) return;
      // Rebuilt with the keys that the outbound side reads. Absent fields become null and not ""
      // or 0, because 0 is a valid line index.
      json candidate = {
          {"candidate", ice.candidate()},
          {"sdpMid", ice.has_sdp_mid() ? json(ice.sdp_mid()) : json(nullptr)},
          {"sdpMLineIndex", ice.has_sdp_mline_index() ? json(ice.sdp_mline_index()) : json(nullptr)}};
      apply_remote_candidate(ice.call_id(), candidate);
      return;
    }
    case Kind::kCallSignalSdpOffer: {
      // Who may ring is the offer flow's own check (may_ring).
      const auto& offer = frame.call_signal_sdp_offer();
      // The sender and channel travel along because an offer comes before there is a live call to
      // check it against.
      veltra::spawn_detached(
          receive_call_offer(offer.call_id(), offer.channel_id(), offer.from(), offer.sdp()));
      return;
    }
    case Kind::kCallSignalSdpAnswer: {
      const auto& answer = frame.call_signal_sdp_answer();
      // The one kind allowed to bind the party. The binding happens before the answer flow is
      // spawned, so a candidate in the very next frame already passes the check.
      if (!from_call_party(answer, true)) return;
      veltra::spawn_detached(apply_call_answer(answer.call_id(), answer.sdp()));
      return;
    }
    case Kind::kCallHangup:
      if (!from_call_party(frame.call_hangup())) return;
      return apply_remote_end(frame.call_hangup().call_id(), RemoteEnd::HungUp);
    case Kind::kCallDecline: {
      const auto& decline = frame.call_decline();
      if (!from_call_party(decline)) return;
      return apply_remote_end(decline.call_id(), decline.busy() ? RemoteEnd::Busy : RemoteEnd::Declined);
    }
    case Kind::kCallFallbackSfu: {
      const auto& fallback = frame.call_fallback_sfu();
      if (from_call_party(fallback)) veltra::spawn_detached(fallback_to_relay(fallback.call_id()));
      return;
    }
    // A kind that these message definitions do not know also parses as not set, and ends here
    // without effect.
    case Kind::KIND_NOT_SET:
      return;
  }
}

namespace {

// A room frame's answer or stream map counts only for the active relay
// peer's room; an empty room is taken as the current one.
bool for_active_room(const std::string& sfu_room) {
  if (sfu_room.empty()) return true;
  const auto& active = calls::CALL_RUNTIME->active_peer;
  // The relay test matters because a direct peer's address is not a room, and equal text must not
  // make it count as one.
  return active && active->relay && active->address == sfu_room;
}

void apply_remote_mute(const wire::CallMuteStateChanged& change) {
  // Mute changes name a room, so one for a room this client is not in touches neither the tiles
  // nor the roster store.
  if (current_room_id() != change.sfu_room()) return;
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  const auto tile = std::ranges::find_if(
      tiles, [&](const calls::CallParticipant& p) { return !p.is_self && p.account_id == change.account(); });
  // The user's own tile was left out of the search, so an echo from the relay cannot overwrite the
  // local mute state. The signal is set only on a real change, which spares its readers a needless
  // update.
  if (tile != tiles.end() && tile->muted != change.muted()) {
    tile->muted = change.muted();
    calls::CALL_PARTICIPANTS.set(std::move(tiles));
  }
  const auto channel = current_call_channel();
  if (!channel) return;
  auto lists = calls::CALL_ROSTER_MUTED.peek();
  // Creates the list if the channel has none yet, so a mute change that arrives before the first
  // roster is kept. Unlike the tiles, this list takes the user's own account as well.
  auto& list = lists[*channel];
  const auto seat =
      std::ranges::find_if(list, [&](const auto& pair) { return pair.first == change.account(); });
  if (seat != list.end()) {
    seat->second = change.muted();
  } else {
    list.emplace_back(change.account(), change.muted());
  }
  calls::CALL_ROSTER_MUTED.set(std::move(lists));
}

}  // namespace

void handle_room_frame(const wire::CallFrame& frame) {
  using Kind = wire::CallFrame::KindCase;
  switch (frame.kind_case()) {
    case Kind::kCallSdpAnswer:
      if (for_active_room(frame.call_sdp_answer().sfu_room()))
        veltra::spawn_detached(apply_call_answer(std::nullopt, frame.call_sdp_answer().sdp()));
      return;
    case Kind::kCallStreamMap: {
      const auto& map = frame.call_stream_map();
      if (map.mid().empty() || map.account().empty() || !for_active_room(map.sfu_room())) return;
      // A later map for the same mid replaces the account, so a reused media line follows its new
      // owner.
      calls::CALL_RUNTIME->relay_stream_map[map.mid()] = map.account();
      return;
    }
    case Kind::kCallMuteStateChanged:
      return apply_remote_mute(frame.call_mute_state_changed());
    default:
      return;  // what only this client sends, and kicks and force-mutes
  }
}

// Treats a roster as the full state of its channel: the stored lists are replaced, not merged, so
// a member missing from it is gone.
void handle_call_roster(const wire::CallRoster& roster) {
  std::vector<std::pair<std::string, std::uint32_t>> slots;
  std::vector<std::pair<std::string, bool>> muted;
  for (const auto& seat : roster.seats()) {
    slots.emplace_back(seat.account(), seat.slot());
    muted.emplace_back(seat.account(), seat.audio_muted());
  }
  const std::string& channel = roster.channel_id();
  auto counts = calls::CALL_ROSTER_COUNTS.peek();
  auto slot_lists = calls::CALL_ROSTER_SLOTS.peek();
  auto mute_lists = calls::CALL_ROSTER_MUTED.peek();
  // An ended call removes the channel's entries instead of storing empty ones, so a missing key
  // means that nobody is in a call there.
  if (roster.count() == 0) {
    counts.erase(channel);
    slot_lists.erase(channel);
    mute_lists.erase(channel);
  } else {
    counts[channel] = {roster.count(), roster.cap()};
    slot_lists[channel] = slots;
    mute_lists[channel] = muted;
  }
  calls::CALL_ROSTER_COUNTS.set(std::move(counts));
  calls::CALL_ROSTER_SLOTS.set(std::move(slot_lists));
  calls::CALL_ROSTER_MUTED.set(std::move(mute_lists));
  if (roster.count() == 0) calls::forget_group_call(channel);

  // With no current call the optional is empty and differs from every channel, so the tiles are
  // left alone in that case too.
  if (current_call_channel() != channel) return;
  // A 1:1 call that fell back to the relay keeps its two seats: the relay
  // numbers its members from 0 as well, and would put both tiles on one.
  const bool reseat = live_call_is_group();
  auto tiles = calls::CALL_PARTICIPANTS.peek();
  if (reseat) {
    // A member who left the room has no seat: its tile goes, and the
    // surface's count with it.
    std::erase_if(tiles, [&](const calls::CallParticipant& tile) {
      // The user's own tile stays whatever the roster says, and a tile without an account cannot
      // be matched to a seat, so neither is removed.
      if (tile.is_self || tile.account_id.empty()) return false;
      // A count of 0 clears the other members' tiles even if the frame still lists seats.
      return roster.count() == 0 || std::ranges::none_of(roster.seats(), [&](const auto& seat) {
               return seat.account() == tile.account_id;
             });
    });
  }
  for (auto& tile : tiles) {
    if (tile.account_id.empty()) continue;
    for (const auto& seat : roster.seats()) {
      if (seat.account() != tile.account_id) continue;
      // Example: in a group call, a seat with slot 2 moves its member's tile from slot 0 to 2, the
      // user's own tile included. The mute flag below is taken for the others alone, as the local
      // state rules the own tile.
      if (reseat) tile.slot = seat.slot();
      if (!tile.is_self) tile.muted = seat.audio_muted();
      break;
    }
  }
  // Set once, after both the removal and the update, so readers never see tiles that are half
  // changed.
  calls::CALL_PARTICIPANTS.set(std::move(tiles));
}

}  // namespace tavik::call_engine
