#pragma once
// The call flows: placing a 1:1 or group call, ringing, answering through
// the PIN gate, declining, joining a running group call, hanging up, moving
// a failing direct call to the relay, muting and switching media, and
// releasing everything afterwards. One call at a time, in CALL_STATE; every
// flow is a task of the component runtime and re-checks that its call is
// still the current one before it stores a peer or ends a call. Refusals are
// notices (CALL_NOTICE, CALL_MEDIA_NOTICE, CALL_ROOM_FULL). Main thread only.

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "src/ui/calls/call_state.h"
#include "veltra/task.h"

namespace tavik::call_engine {

// Refusal notices.
inline constexpr std::string_view kStartNoPermission =
    "You don't have permission to start a call in this channel.";
inline constexpr std::string_view kJoinNoPermission =
    "You don't have permission to join a call in this channel.";
inline constexpr std::string_view kStartBusy =
    "You're already in a call. End it first, then start a new one.";
inline constexpr std::string_view kJoinBusy = "You're already in a call. End it first, then join this one.";
inline constexpr std::string_view kStartInFlight = "Starting your call — one moment.";
inline constexpr std::string_view kJoinInFlight = "Joining the call — one moment.";
inline constexpr std::string_view kVoiceCallNoVideo =
    "This is a voice call — voice calls can't switch to video. Start a new video call instead.";
inline constexpr std::string_view kRelayNoSwitch = "Camera/mic switching isn't available for this call yet.";
inline constexpr std::string_view kNoActiveCall = "No active call.";
inline constexpr std::string_view kNoDevices = "No camera or microphone found on this device.";
// A capture that got one of the two it asked for: the call goes on with it.
inline constexpr std::string_view kNoMicrophone = "No microphone found: others see you but can't hear you.";
inline constexpr std::string_view kNoCamera = "No camera found: others hear you but can't see you.";
// A call that came while this user was in another: it was answered busy, and
// a toast that blocks nothing says who called (the ring, the call and their
// buttons stay usable).
inline constexpr std::string_view kCalledWhileBusy = "{} called while you were in another call.";
inline constexpr std::string_view kCalledWhileRinging = "{} called while another call was ringing.";
// The caller's ended toast when the callee answered busy.
inline constexpr std::string_view kCalleeBusy = "{} is in another call.";

// How long a direct connection may stay "failed" before it moves to the
// relay: none, since webrtcbin's "failed" is final (it restarts no ICE).
inline constexpr std::int64_t kRelayFallbackAfterMs = 0;
// Remote candidates kept while a call rings.
inline constexpr std::size_t kEarlyCandidateCap = 64;

// The host of the public STUN server an answered direct call uses
// ("stun:<host>:19302"); configuration.
void set_call_stun_host(std::string host);

// The current call: the call id and channel of an Outgoing, Incoming or
// Active state.
std::optional<std::string> current_call_id();
std::optional<std::string> current_call_channel();
// Whether a live call (ringing or connected) is a group call.
bool live_call_is_group();
// The active relay peer's room, else the live call's room when not empty.
std::optional<std::string> current_room_id();

// Operations for the screens; each returns at once.
void start_call(std::string channel_id, std::string title, bool group, bool video);
void spawn_join_call(std::string call_id, std::string channel_id, std::string title, calls::CallMode mode);
void accept_incoming_call();
void decline_call();
void hang_up_call();
void set_call_muted(bool muted);
void switch_call_media(calls::LocalMedia target);
void clear_ended_call();

// The flows themselves (tests await them).
veltra::Task<void> place_call(std::string channel_id, std::string title, bool group, bool video);
veltra::Task<void> join_call(std::string call_id, std::string channel_id, std::string title,
                             calls::CallMode mode);
veltra::Task<void> answer_call(std::string call_id);
veltra::Task<void> fallback_to_relay(std::string call_id);
// Armed when the direct connection reports "failed": an Active 1:1 call
// moves to the relay, any other is hung up.
veltra::Task<void> relay_fallback_timer(std::string call_id);

// For the other engine pieces.
void reset_call_media(calls::CallMode mode);
void reset_call_runtime();
void close_stale_active_native_peer();
void leave_call();
void teardown_call_media();
void mark_call_connected();
void end_call_failed(const std::string& text);

// Inbound signalling.
// An offer rings only from whom may_ring (call_offer_sender.h) lets ring
// this user; any other is dropped. While another call lives, the caller is
// declined at once as busy, the new call's line closes here as missed, and
// the user is told in a toast.
veltra::Task<void> receive_call_offer(std::string call_id, std::string channel_id, std::string from,
                                      std::string sdp);
veltra::Task<void> apply_call_answer(std::optional<std::string> call_id, std::string sdp);
// A remote candidate of a direct call; kept while the call rings.
void apply_remote_candidate(const std::string& call_id, const nlohmann::json& candidate);
// The other party ended the call: it hung up, declined, or was busy.
enum class RemoteEnd { HungUp, Declined, Busy };
void apply_remote_end(const std::string& call_id, RemoteEnd how);

// The realtime session came back after a drop: the relay let this member
// go with the old session, so a live relay call joins its room again with a
// new peer that carries the old one's tracks. Returns at once.
void rejoin_relay_room();
veltra::Task<void> rejoin_relay_room_flow();

// Ends a live call from this side before the account's data is wiped.
void hang_up_before_sign_out();

// What the chat label of a direct chat's peer is, and its picture.
std::string peer_label(const std::string& channel_id, const std::string& fallback);
std::string dm_peer_avatar_url(const std::string& channel_id);

}  // namespace tavik::call_engine
