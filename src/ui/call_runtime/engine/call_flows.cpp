/*
 * Moves a call through the shared CALL_STATE, from a start, a join or an incoming offer to its
 * end. place_call and join_call pass may_enter, ask the service, store Outgoing and then hand over
 * to direct_offer or relay_connection. An incoming offer is kept in CALL_RUNTIME until
 * accept_incoming_call leads to answer_call and run_answer. Flows open their peer locally and
 * store it as the active peer only if the call is still current after the last wait; a peer that
 * misses this is closed on the spot. The run_ functions return their failure as text, and their
 * callers record it in the call log.
 */
#include "src/ui/call_runtime/engine/call_flows.h"

#include <fmt/format.h>

#include <algorithm>
#include <expected>
#include <utility>
#include <vector>

#include "src/models/white_space.h"
#include "src/ui/call_runtime/engine/call_flow_parts.h"
#include "src/ui/call_runtime/engine/call_offer_sender.h"
#include "src/ui/call_runtime/engine/call_script_driver.h"
#include "src/ui/call_runtime/engine/call_signalling.h"
#include "src/ui/call_runtime/engine/call_watch.h"
#include "src/ui/calls/call_log/append_call_log.h"
#include "src/ui/calls/call_notice.h"
#include "src/ui/calls/call_registries.h"
#include "src/ui/calls/call_window_position.h"
#include "src/ui/calls_api/call_requests.h"
#include "src/ui/chat_list/chat_list_rows/chat_list_rows.h"
#include "src/ui/chat_list/postability/channel_post_restriction.h"
#include "src/ui/chat_messages_api/account/profile_cache.h"
#include "src/ui/chat_messages_api/dm_routes/dm_genesis.h"
#include "src/ui/pin_gate/pin_gate.h"
#include "src/ui/profile/own_profile.h"
#include "src/ui/state/dm_genesis/channel_locks.h"
#include "src/ui/state/dm_peer_channel/dm_peer_channel.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/inbound_dm_records/dm_peer_account.h"
#include "src/ui/state/toast/toast.h"
#include "src/ui/state/ui_flags/dm_resolve_texts.h"
#include "src/ui/state/ui_flags/group_lock/group_lock_notice.h"
#include "src/ui/state/ui_flags/ui_flags.h"
#include "veltra/call_media.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::call_engine {

namespace {

using calls::CALL_RUNTIME;
using calls::CallInfo;
using calls::CallMode;
using calls::CallOutcome;
using calls::CallParticipant;
using calls::LocalMedia;
using nlohmann::json;
namespace states = calls::call_states;

using Outcome = std::expected<void, std::string>;

// The static is built on first use and handed out by reference, which is how set_call_stun_host
// replaces it. With the default, run_answer builds "stun:stun.l.google.com:19302".
std::string& stun_host() {
  static std::string host = "stun.l.google.com";
  return host;
}

// Remote candidates of the ringing call, until its answer stores the peer.
struct EarlyCandidates {
  // The call that owns the items. A buffer found under another id is replaced or dropped, so
  // candidates of two calls do not mix.
  std::string call_id;
  // Kept in order of arrival and capped at kEarlyCandidateCap by apply_remote_candidate.
  std::vector<json> items;
};
veltra::GlobalState<EarlyCandidates> EARLY_CANDIDATES;

// Ended counts as free, so a new call may start or ring without clear_ended_call having run first.
bool is_idle_or_ended() {
  const auto& state = calls::CALL_STATE.peek();
  return std::holds_alternative<states::Idle>(state) || std::holds_alternative<states::Ended>(state);
}

// A 1:1 call placed here that nobody answered yet.
bool unanswered_direct_call() {
  // The answer turns Outgoing into Active, so a match here means that no answer has been applied.
  // Group calls also pass through Outgoing, hence the test of the mode.
  const auto* placed = std::get_if<states::Outgoing>(&calls::CALL_STATE.peek());
  return placed != nullptr && !calls::is_group_mode(placed->info.mode);
}

// The checks shared by a start and a join; false when refused.
struct EntryTexts {
  // Shown for group channels only, since direct chats skip the permission check.
  std::string_view no_permission;
  std::string_view busy;
  // Shown while an earlier start or join still waits for the service's reply.
  std::string_view in_flight;
};

// A chat waiting for acceptance or locked shows its notice; a direct chat not
// routed to a room yet that carries its origin record shows the routing
// notice. A routed room keeps its stored record for good and may call.
bool held_by_origin(const std::string& channel_id, bool group) {
  // This test runs for groups as well as direct chats, and before the prefix test, so a locked
  // chat gets the lock notice and not the routing one.
  if (dm_genesis::has_dm_genesis_entry(channel_id)) {
    ui_flags::capture_group_lock_notice(channel_id);
    return true;
  }
  // All three conditions must hold. An id such as "app-dm:a-b" fails the prefix test and is let
  // through even when a record is stored for it.
  if (group || !channel_id.starts_with("app-id-dm:") || !api::dm_genesis_for(channel_id)) return false;
  // A notice that is already showing is left as it is, so repeated attempts do not set it again.
  if (!ui_flags::DM_RESOLVE_NOTICE.peek())
    ui_flags::DM_RESOLVE_NOTICE.set(std::string(ui_flags::kDmResolveRetry));
  return true;
}

// On success this claims start_in_progress, and the caller must clear it as soon as its request
// returns, whatever the reply; otherwise later starts and joins are refused as in flight. A
// refusal leaves the flag untouched.
bool may_enter(const std::string& channel_id, bool group, const EntryTexts& texts) {
  if (held_by_origin(channel_id, group)) return false;
  // A channel's chat id does not name its group: the restriction finds it.
  // Permissions still loading (kind 2) refuse as a settled refusal does.
  if (group) {
    // Only kind 0 lets the call through. The empty first argument is the group id, which the
    // callers here do not have.
    if (postability::channel_post_restriction("", channel_id).kind != 0) {
      calls::CALL_NOTICE.set(std::string(texts.no_permission));
      return false;
    }
  }
  if (!is_idle_or_ended()) {
    calls::CALL_NOTICE.set(std::string(texts.busy));
    return false;
  }
  if (CALL_RUNTIME->start_in_progress) {
    calls::CALL_NOTICE.set(std::string(texts.in_flight));
    return false;
  }
  // Nothing suspends between the test of the flag and this line, so two flows on the main thread
  // cannot both pass.
  CALL_RUNTIME->start_in_progress = true;
  return true;
}

// Opens a direct peer over `servers` and captures the call's media into it;
// on a failure the peer is closed and the reason returned.
veltra::Task<std::expected<PeerScript, std::string>> open_direct_peer_with_media(
    CallInfo info, std::vector<calls_api::IceServer> servers, bool video) {
  auto peer = open_call_peer(CallTransportKind::P2p, servers);
  if (!peer) co_return std::unexpected(std::string("call media unavailable"));
  // The last member is false for a chat channel; run_relay_connection passes true together with a
  // room id.
  const PeerContext context{info.call_id, info.channel_id, false};
  // The microphone is always requested and the camera only for a video call.
  auto media = co_await acquire_call_media(peer, context, true, video);
  if (!media) {
    close_peer(peer, info.call_id);
    co_return std::unexpected(media.error());
  }
  // The call may have ended during the capture, and its media must not alter what the screen shows
  // by then. The peer is returned all the same: both callers test still_current after their next
  // wait and close it there.
  if (still_current(info.call_id)) apply_obtained_media(*media, true, video);
  co_return peer;
}

// Takes its arguments by value, so the coroutine frame owns them across the suspensions.
veltra::Task<Outcome> run_direct_offer(CallInfo info, std::vector<calls_api::IceServer> servers) {
  auto opened =
      co_await open_direct_peer_with_media(info, std::move(servers), calls::is_video_mode(info.mode));
  if (!opened) co_return std::unexpected(opened.error());
  PeerScript peer = *opened;
  const PeerContext context{info.call_id, info.channel_id, false};
  send_call_command(*peer, {{"cmd", "createOffer"}});
  auto offer = co_await wait_for_call_event(peer, context, {"local_offer"});
  // An offer event with an empty sdp is handled as a failure, the same as a wait that failed.
  const std::string sdp = offer ? text_of(*offer, "sdp") : std::string();
  if (!offer || sdp.empty()) {
    close_peer(peer, info.call_id);
    co_return std::unexpected(offer ? std::string("offer missing sdp") : offer.error());
  }
  // Not reported as a failure: whatever ended the call has already recorded its outcome, so only
  // the peer is left to close.
  if (!still_current(info.call_id)) {
    close_peer(peer, info.call_id);
    co_return Outcome{};
  }
  // Must come before the signal. apply_call_answer drops an answer while no active peer is stored.
  store_active_peer(peer, {info.call_id, info.channel_id, false});
  send_call_signal(info.call_id, info.channel_id, "sdp_offer", {{"sdp", sdp}});
  co_return Outcome{};
}

veltra::Task<void> direct_offer(CallInfo info, std::vector<calls_api::IceServer> servers) {
  // A placed call seats the user at slot 0 and the peer at slot 1; receive_call_offer does the
  // reverse. The second argument of own_tile is whether the camera is off.
  calls::CALL_PARTICIPANTS.set({own_tile(0, !calls::is_video_mode(info.mode)), peer_tile(info, 1)});
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  auto done = co_await run_direct_offer(info, std::move(servers));
  // If the call was hung up meanwhile, its outcome is already written and a late error must not
  // replace it.
  if (!done && still_current(info.call_id)) {
    calls::append_call_log_message(CallOutcome::failed(done.error()));
    teardown_call_media();
  }
}

// Unlike the direct offer, this opens no microphone or camera: group calls start muted, so
// createOffer is the first command the peer gets.
veltra::Task<Outcome> run_relay_connection(CallInfo info, std::vector<calls_api::IceServer> servers) {
  reset_call_runtime();
  *RELAY_ICE_SERVERS = servers;
  // Only the own tile is known now. The other members' tiles are added when their streams arrive.
  calls::CALL_PARTICIPANTS.set({own_tile(0, true)});
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  auto peer = open_call_peer(CallTransportKind::Sfu, servers);
  if (!peer) co_return std::unexpected(std::string("call media unavailable"));
  // Relay peers are addressed by room id, not by channel id, so their signals go to the room.
  const PeerContext context{info.call_id, info.room_id, true};
  send_call_command(*peer, {{"cmd", "createOffer"}});
  auto offer = co_await wait_for_call_event(peer, context, {"local_offer"});
  const std::string sdp = offer ? text_of(*offer, "sdp") : std::string();
  if (!offer || sdp.empty()) {
    if (offer) send_room_signal(info.room_id, "leave", json::object());
    close_peer(peer, info.call_id);
    co_return std::unexpected(offer ? std::string("SFU offer missing sdp") : offer.error());
  }
  if (!still_current(info.call_id)) {
    close_peer(peer, info.call_id);
    co_return Outcome{};
  }
  // From here on current_room_id answers from the peer's address, and closing the active peer also
  // sends the room a leave.
  store_active_peer(peer, {info.call_id, info.room_id, true});
  send_room_signal(info.room_id, "sdp_offer", {{"sdp", sdp}});
  co_return Outcome{};
}

veltra::Task<void> relay_connection(CallInfo info, std::vector<calls_api::IceServer> servers) {
  auto done = co_await run_relay_connection(info, std::move(servers));
  if (!done && still_current(info.call_id)) {
    calls::append_call_log_message(CallOutcome::failed(done.error()));
    leave_call();
    reset_call_runtime();
  }
}

// Call only after setRemoteDescription was sent and the peer stored: candidates belong to a remote
// description.
void flush_early_candidates(const PeerScript& peer, const std::string& call_id) {
  // The buffer is emptied even when it turns out to belong to another call, which discards those
  // candidates.
  auto early = std::exchange(*EARLY_CANDIDATES, {});
  if (early.call_id != call_id) return;
  for (auto& candidate : early.items) {
    candidate["cmd"] = "addIceCandidate";
    send_sequenced_command(peer, call_id, std::move(candidate), "addIceCandidate", false);
  }
}

// Needs the offer that receive_call_offer kept. Taking it with exchange means it can be used once;
// a second run would return "missing offer".
veltra::Task<Outcome> run_answer(CallInfo info) {
  auto offer = std::exchange(CALL_RUNTIME->pending_offer_sdp, std::nullopt);
  if (!offer) co_return std::unexpected(std::string("missing offer"));
  const bool video = calls::is_video_mode(info.mode);
  calls_api::IceServer stun;
  stun.urls.push_back("stun:" + stun_host() + ":19302");
  auto opened = co_await open_direct_peer_with_media(info, {stun}, video);
  if (!opened) co_return std::unexpected(opened.error());
  PeerScript peer = *opened;
  const PeerContext context{info.call_id, info.channel_id, false};
  // WebRTC can only create an answer once the remote offer is set, so these two commands must keep
  // their order.
  send_call_command(*peer, {{"cmd", "setRemoteDescription"}, {"sdpType", "offer"}, {"sdp", *offer}});
  send_call_command(*peer, {{"cmd", "createAnswer"}});
  auto answer = co_await wait_for_call_event(peer, context, {"local_answer"});
  const std::string sdp = answer ? text_of(*answer, "sdp") : std::string();
  if (!answer || sdp.empty()) {
    close_peer(peer, info.call_id);
    co_return std::unexpected(answer ? std::string("answer missing sdp") : answer.error());
  }
  if (!still_current(info.call_id)) {
    close_peer(peer, info.call_id);
    co_return Outcome{};
  }
  // Storing the peer, flushing the buffer and sending the answer happen without a suspension in
  // between. A candidate therefore arrives either before, and is flushed, or after, and goes
  // straight to the peer.
  store_active_peer(peer, {info.call_id, info.channel_id, false});
  flush_early_candidates(peer, info.call_id);
  send_call_signal(info.call_id, info.channel_id, "sdp_answer", {{"sdp", sdp}});
  mark_call_connected();
  co_return Outcome{};
}

// The pointer leads into CALL_STATE and dangles once the state changes, so copy the info before
// any co_await.
const CallInfo* incoming_info(const std::string& call_id) {
  const auto* ringing = std::get_if<states::Incoming>(&calls::CALL_STATE.peek());
  return ringing != nullptr && ringing->info.call_id == call_id ? &ringing->info : nullptr;
}

}  // namespace

// An empty host keeps the current one.
void set_call_stun_host(std::string host) {
  if (!host.empty()) stun_host() = std::move(host);
}

std::optional<std::string> current_call_id() {
  if (const auto* info = calls::live_call_info(calls::CALL_STATE.peek())) return info->call_id;
  return std::nullopt;
}

std::optional<std::string> current_call_channel() {
  if (const auto* info = calls::live_call_info(calls::CALL_STATE.peek())) return info->channel_id;
  return std::nullopt;
}

std::optional<std::string> current_room_id() {
  const auto& active = CALL_RUNTIME->active_peer;
  // A call placed directly has an empty room_id in its info, so after a move to the relay it is
  // the peer's address that names the room.
  if (active && active->relay && !active->address.empty()) return active->address;
  const auto* info = calls::live_call_info(calls::CALL_STATE.peek());
  if (info != nullptr && !info->room_id.empty()) return info->room_id;
  return std::nullopt;
}

// Runs before the service is asked, so that nothing from the previous call, such as a mute or a
// camera turned off, carries over to the new one.
void reset_call_media(CallMode mode) {
  const auto value = static_cast<std::uint8_t>(mode);
  // Only the modes with value 0 and 1 start with a local device. The others start with None, which
  // goes with the mute set below for group modes.
  calls::CALL_LOCAL_MEDIA.set(value == 0   ? LocalMedia::Microphone
                              : value == 1 ? LocalMedia::Camera
                                           : LocalMedia::None);
  calls::CALL_MUTED.set(calls::is_group_mode(mode));
  calls::CALL_NO_MICROPHONE.set(false);
  CALL_RUNTIME->camera_captured = false;
  forget_media_flow();
  calls::CALL_MINIMIZED.set(false);
  calls::CALL_WINDOW_POSITION.set(std::nullopt);
  clear_view_flags();
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  calls::CALL_MEDIA_NOTICE.set(std::nullopt);
}

// Clears the tiles and the relay bookkeeping but leaves the active peer alone. Clearing
// fallback_attempted allows the next call its own move to the relay.
void reset_call_runtime() {
  calls::CALL_PARTICIPANTS.set({});
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  CALL_RUNTIME->relay_stream_map.clear();
  CALL_RUNTIME->fallback_attempted = false;
  CALL_RUNTIME->camera_captured = false;
}

void close_stale_active_native_peer() {
  CALL_RUNTIME->auto_reacquired = false;
  calls::CALL_AUDIO_HEALTH.set(calls::AudioHealth::Unknown);
  CALL_RUNTIME->fallback_armed = false;
  // Peer and script are taken out before anything is sent or closed, so a second call finds
  // nothing. That lets teardown_call_media and leave_call run one after the other with a single
  // leave and a single close.
  auto active = std::exchange(CALL_RUNTIME->active_peer, std::nullopt);
  auto script = std::exchange(*ACTIVE_PEER_SCRIPT, nullptr);
  if (!active) return;
  if (active->relay && !active->address.empty()) send_room_signal(active->address, "leave", json::object());
  close_peer(script, active->call_id);
}

// Lighter than teardown_call_media: the tiles, the stream map and a screen share are left for the
// caller to reset.
void leave_call() {
  clear_view_flags();
  clear_speaking();
  close_stale_active_native_peer();
}

// Releases the call's media but sends no hang-up and writes no outcome. CALL_STATE stays as it is
// here, which hang_up_call relies on afterwards.
void teardown_call_media() {
  reset_screen_share();
  clear_view_flags();
  forget_media_flow();
  reset_call_runtime();
  close_stale_active_native_peer();
  clear_speaking();
}

void mark_call_connected() {
  const auto& state = calls::CALL_STATE.peek();
  const CallInfo* info = nullptr;
  if (const auto* s = std::get_if<states::Outgoing>(&state)) info = &s->info;
  if (const auto* s = std::get_if<states::Incoming>(&state)) info = &s->info;
  // A repeated answer finds the call Active and stops here, so the connect time is not set anew.
  if (info == nullptr) return;
  // A 1:1 call connects when its media flow (call_watch.h).
  calls::CALL_CONNECTING.set(!calls::is_group_mode(info->mode));
  // The info is copied into the new Active before set replaces the state it points into.
  calls::CALL_STATE.set(states::Active{*info, now_ms()});
}

void end_call_failed(const std::string& text) {
  // The hang-up goes first, while the state still names the call; writing the outcome below ends
  // that.
  if (const auto* info = calls::live_call_info(calls::CALL_STATE.peek()))
    send_call_hangup(info->call_id, info->channel_id);
  teardown_call_media();
  leave_call();
  reset_screen_share();
  calls::append_call_log_message(CallOutcome::failed(text));
}

veltra::Task<void> place_call(std::string channel_id, std::string title, bool group, bool video) {
  if (!may_enter(channel_id, group, {kStartNoPermission, kStartBusy, kStartInFlight})) co_return;
  const CallMode mode = calls::call_mode_of(group, video);
  // Done before the wait, so a button pressed while the request runs changes this call's settings
  // and is not overwritten afterwards.
  reset_call_media(mode);
  auto started = co_await calls_api::request_start_call(channel_id, mode);
  // Cleared for success and failure alike. On success the state becomes Outgoing before the next
  // suspension, so from then on the busy check guards the entry.
  CALL_RUNTIME->start_in_progress = false;
  if (!started) {
    calls::append_call_log_message(CallOutcome::failed(started.error()));
    co_return;
  }
  calls::CALL_RING_STARTED_AT_MS.set(now_ms());
  // The service decides the transport: an SfuStart reply carries a room to connect to, otherwise
  // the reply is a P2pStart and the peers connect directly.
  if (const auto* relay = std::get_if<calls_api::SfuStart>(&*started)) {
    const CallInfo info{relay->call_id, channel_id, title, relay->sfu_session, mode};
    calls::CALL_STATE.set(states::Outgoing{info});
    watch_live_call(info.call_id);
    if (group) calls::remember_group_call(channel_id, info.call_id);
    co_await relay_connection(info, relay->ice_servers);
    co_return;
  }
  const auto& direct = std::get<calls_api::P2pStart>(*started);
  const CallInfo info{direct.call_id, channel_id, title, std::string(), mode};
  // The account whose signals may steer this call. It stays empty when the chat names no peer.
  CALL_RUNTIME->direct_party = {info.call_id,
                                inbound_dm_records::dm_peer_account_id(channel_id).value_or(std::string())};
  calls::CALL_STATE.set(states::Outgoing{info});
  watch_live_call(info.call_id);
  if (group) calls::remember_group_call(channel_id, info.call_id);
  co_await direct_offer(info, direct.ice_servers);
}

// Passes may_enter as a group whatever the mode says, so the permission check always runs.
veltra::Task<void> join_call(std::string call_id, std::string channel_id, std::string title, CallMode mode) {
  if (!may_enter(channel_id, true, {kJoinNoPermission, kJoinBusy, kJoinInFlight})) co_return;
  reset_call_media(mode);
  auto joined = co_await calls_api::request_join_call(call_id);
  CALL_RUNTIME->start_in_progress = false;
  if (!joined) {
    calls::append_call_log_message(CallOutcome::failed(joined.error()));
    co_return;
  }
  if (const auto* full = std::get_if<calls::RoomFull>(&*joined)) {
    // A full room makes no call: CALL_STATE is untouched and no outcome is logged.
    calls::CALL_ROOM_FULL.set(*full);
    co_return;
  }
  if (const auto* over = std::get_if<calls_api::CallAlreadyEnded>(&*joined)) {
    // The call id is known to be over, so it is marked ended as well as reported.
    calls::mark_calls_ended({call_id});
    calls::append_call_log_message(CallOutcome::already_ended(over->text));
    co_return;
  }
  const auto& room = std::get<calls_api::JoinResp>(*joined);
  const CallInfo info{call_id, channel_id, title, room.sfu_room, mode};
  // The surface's timer and its one-minute limit count from here, not from
  // an earlier call's ring.
  calls::CALL_RING_STARTED_AT_MS.set(now_ms());
  // A joiner enters as Outgoing just like a caller and becomes Active through mark_call_connected.
  calls::CALL_STATE.set(states::Outgoing{info});
  watch_live_call(call_id);
  calls::remember_group_call(channel_id, call_id);
  co_await relay_connection(info, room.ice_servers);
}

// The strings are moved into the coroutine's own parameters, so the detached flow does not depend
// on the caller's.
void start_call(std::string channel_id, std::string title, bool group, bool video) {
  veltra::spawn_detached(place_call(std::move(channel_id), std::move(title), group, video));
}

void spawn_join_call(std::string call_id, std::string channel_id, std::string title, CallMode mode) {
  veltra::spawn_detached(join_call(std::move(call_id), std::move(channel_id), std::move(title), mode));
}

veltra::Task<void> receive_call_offer(std::string call_id, std::string channel_id, std::string from,
                                      std::string sdp) {
  // The current call's own offer again changes nothing.
  if (current_call_id() == call_id) co_return;
  // Remembered across the wait below, because a sign-out or a change of account may happen while
  // may_ring runs.
  const auto account = identity::known_account_id();
  if (!co_await may_ring(channel_id, from)) co_return;
  // Asking the service for a group's members may have taken a while: the
  // user must still be the one it rings.
  if (identity::known_account_id() != account || current_call_id() == call_id) co_return;
  if (!is_idle_or_ended()) {
    // Busy: the caller hears so at once, this side's line of the new call
    // closes, and a toast that blocks nothing says who called.
    send_call_signal(call_id, channel_id, "call_decline", {{"busy", true}});
    calls::close_missed_call_line(call_id, channel_id);
    const bool ringing = std::holds_alternative<states::Incoming>(calls::CALL_STATE.peek());
    toast::show_window_toast(fmt::format(fmt::runtime(ringing ? kCalledWhileRinging : kCalledWhileBusy),
                                         peer_label(channel_id, "Someone")));
    co_return;
  }
  CALL_RUNTIME->direct_party = {call_id, std::move(from)};
  // Must read the sdp before the next line moves it. A text with "m=audio 9" and "m=video 9" rings
  // as Video1on1, one with audio alone as Voice1on1.
  const bool video = sdp.find("m=video") != std::string::npos;
  CALL_RUNTIME->pending_offer_sdp = std::move(sdp);
  // Binds the buffer to this call and drops what an earlier ring left in it.
  if (EARLY_CANDIDATES->call_id != call_id) *EARLY_CANDIDATES = {call_id, {}};
  calls::CALL_RING_STARTED_AT_MS.set(now_ms());
  const CallInfo info{call_id, channel_id, peer_label(channel_id, "Incoming call"), std::string(),
                      video ? CallMode::Video1on1 : CallMode::Voice1on1};
  calls::CALL_STATE.set(states::Incoming{info});
  calls::CALL_PARTICIPANTS.set({peer_tile(info, 0), own_tile(1, !video)});
  calls::CALL_FOCUSED_SLOT.set(std::nullopt);
  watch_live_call(info.call_id);
  co_return;
}

void accept_incoming_call() {
  const auto* ringing = std::get_if<states::Incoming>(&calls::CALL_STATE.peek());
  if (ringing == nullptr) return;
  // A second press while the answer runs changes nothing.
  if (CALL_RUNTIME->answering_call_id == ringing->info.call_id) return;
  // Only the id is captured, since the state may have changed by the time the prompt is confirmed;
  // answer_call looks the call up again.
  pin_gate::run_gated(pin_gate::OCD_GATE_SIGNALS.join_call, "Join this call?", "Join",
                      [call_id = ringing->info.call_id] { veltra::spawn_detached(answer_call(call_id)); });
}

veltra::Task<void> answer_call(std::string call_id) {
  // The PIN prompt may have taken a while: the call must still ring.
  const CallInfo* ringing = incoming_info(call_id);
  if (ringing == nullptr || CALL_RUNTIME->answering_call_id == call_id) co_return;
  const CallInfo info = *ringing;
  // Claimed before the first suspension, so a second answer for the same call stops at the check
  // above.
  CALL_RUNTIME->answering_call_id = info.call_id;
  reset_call_media(info.mode);
  // Detached, so that opening the microphone does not wait for the service's reply.
  veltra::spawn_detached(calls_api::post_call_answer(info.call_id));
  auto done = co_await run_answer(info);
  // Another call may have been answered while this one was suspended; its claim must survive.
  if (CALL_RUNTIME->answering_call_id == info.call_id) CALL_RUNTIME->answering_call_id.clear();
  // run_answer has closed its own peer on a failure, so only the outcome is left to write.
  if (!done && still_current(info.call_id)) calls::append_call_log_message(CallOutcome::failed(done.error()));
}

void decline_call() {
  const auto* ringing = std::get_if<states::Incoming>(&calls::CALL_STATE.peek());
  if (ringing == nullptr) return;
  // Reads the id and channel before the outcome is logged, since the pointer leads into the state.
  send_call_signal(ringing->info.call_id, ringing->info.channel_id, "call_decline", json::object());
  calls::append_call_log_message({CallOutcome::Kind::Declined, {}});
  teardown_call_media();
}

void hang_up_call() {
  const auto* live = calls::live_call_info(calls::CALL_STATE.peek());
  if (live == nullptr) return;
  // A copy, because the info is needed until after the state has ended.
  const CallInfo info = *live;
  const bool ringing = std::holds_alternative<states::Incoming>(calls::CALL_STATE.peek());
  // Sent before the teardown, so a group call's hang-up precedes the leave of its room.
  send_call_hangup(info.call_id, info.channel_id);
  teardown_call_media();
  leave_call();
  reset_screen_share();
  calls::mark_calls_ended({info.call_id});
  calls::forget_group_call(info.channel_id);
  // Only the ring's time limit ends a call that rings here: it was missed. A
  // 1:1 call given up before its answer was missed by the callee, as its
  // line says on both sides.
  calls::append_call_log_message(
      {ringing || unanswered_direct_call() ? CallOutcome::Kind::Missed : CallOutcome::Kind::HungUp, {}});
}

void hang_up_before_sign_out() {
  if (calls::live_call_info(calls::CALL_STATE.peek()) != nullptr) hang_up_call();
  // Also catches a peer that outlived its call, when there is nothing live to hang up.
  close_stale_active_native_peer();
}

bool live_call_is_group() {
  const auto* live = calls::live_call_info(calls::CALL_STATE.peek());
  return live != nullptr && calls::is_group_mode(live->mode);
}

void apply_remote_end(const std::string& call_id, RemoteEnd how) {
  const auto* live = calls::live_call_info(calls::CALL_STATE.peek());
  if (live == nullptr || live->call_id != call_id) return;
  // Everyone in a group call shares its id: one member leaving ends nobody
  // else's call (the room's roster says who is still there).
  if (calls::is_group_mode(live->mode)) return;
  // Stands for a hang-up during an Active call; the branches below replace it for a decline, a
  // busy callee and a call that was never answered.
  CallOutcome outcome{CallOutcome::Kind::RemoteHungUp, {}};
  if (how == RemoteEnd::Declined) {
    outcome.kind = CallOutcome::Kind::Declined;
  } else if (how == RemoteEnd::Busy) {
    outcome = {CallOutcome::Kind::Busy, peer_label(live->channel_id, live->title)};
  } else if (std::holds_alternative<states::Incoming>(calls::CALL_STATE.peek()) || unanswered_direct_call()) {
    // A caller that gives up before the answer leaves a missed call here; a
    // callee whose ring ran out missed it.
    outcome.kind = CallOutcome::Kind::Missed;
  }
  calls::append_call_log_message(std::move(outcome));
  teardown_call_media();
}

void apply_remote_candidate(const std::string& call_id, const json& candidate) {
  if (current_call_id() != call_id) return;
  const auto& active = CALL_RUNTIME->active_peer;
  // Id and script are both tested: without a stored peer of this very call there is nothing to
  // send the candidate to.
  if (!active || active->call_id != call_id || !*ACTIVE_PEER_SCRIPT) {
    // Candidates that beat the answer are kept for it.
    if (incoming_info(call_id) == nullptr) return;
    auto& early = *EARLY_CANDIDATES;
    if (early.call_id != call_id) early = {call_id, {}};
    // Beyond the cap the newest candidates are dropped and the earliest stay.
    if (early.items.size() < kEarlyCandidateCap) early.items.push_back(candidate);
    return;
  }
  json command = candidate;
  command["cmd"] = "addIceCandidate";
  send_sequenced_command(*ACTIVE_PEER_SCRIPT, call_id, std::move(command), "addIceCandidate", false);
}

veltra::Task<void> apply_call_answer(std::optional<std::string> call_id, std::string sdp) {
  // An answer without a call id is taken to be for the active peer.
  if (call_id && current_call_id() != *call_id) co_return;
  const auto& active = CALL_RUNTIME->active_peer;
  // A copy of the handle, so the peer stays alive while the command is sent.
  const PeerScript peer = *ACTIVE_PEER_SCRIPT;
  if (!active || !peer) co_return;
  send_sequenced_command(peer, active->call_id,
                         {{"cmd", "setRemoteDescription"}, {"sdpType", "answer"}, {"sdp", std::move(sdp)}},
                         "setRemoteDescription(answer)", false);
  mark_call_connected();
}

void clear_ended_call() {
  // A live call is left alone, so a late press on the ended screen cannot drop it.
  if (std::holds_alternative<states::Ended>(calls::CALL_STATE.peek())) calls::CALL_STATE.set(states::Idle{});
}

}  // namespace tavik::call_engine
