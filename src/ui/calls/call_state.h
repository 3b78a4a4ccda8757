#pragma once
// The call engine's shared state: the one call this client can hold, what
// the call screens render, and the per-call slots of the running flows. The
// call engine writes these; the call screens and the call lines read them.
// Every global here returns to its initial value with the sign-out reset.
// Main thread only.
//
// Elsewhere in this module: CALL_NOTICE (call_notice.h), the mini window's
// position CALL_WINDOW_POSITION (call_window_position.h), the registries
// ENDED_CALL_IDS and ACTIVE_GROUP_CALLS (call_registries.h).

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "veltra/vdom/global_signal.h"
#include "veltra/vdom/global_state.h"

namespace tavik::calls {

// Bit 0 video, bit 1 group.
enum class CallMode : std::uint8_t {
  Voice1on1 = 0,
  Video1on1 = 1,
  VoiceGroup = 2,
  VideoGroup = 3,
};

// "voice_1on1", "video_1on1", "voice_group", "video_group": the word of the
// start request and of the call lines.
std::string_view call_mode_word(CallMode mode);
CallMode call_mode_of(bool group, bool video);
inline bool is_group_mode(CallMode mode) { return (static_cast<std::uint8_t>(mode) & 2) != 0; }
inline bool is_video_mode(CallMode mode) { return (static_cast<std::uint8_t>(mode) & 1) != 0; }

struct CallInfo {
  std::string call_id;     // the service's
  std::string channel_id;  // the chat or channel the call belongs to
  std::string title;       // the caller's title, or the peer's label for an incoming call
  std::string room_id;     // the relay room; empty for a direct call
  CallMode mode = CallMode::Voice1on1;
  bool operator==(const CallInfo&) const = default;
};

// How a call ended on this client. `text` is the failure or the end text of
// Failed and AlreadyEnded, the callee's name of Busy, empty for the others.
struct CallOutcome {
  enum class Kind {
    HungUp,        // this user ended it
    RemoteHungUp,  // the other side hung up
    Declined,      // declined here or by the peer
    Failed,        // starting, joining, answering or the connection failed
    TimeLimit,     // the two-hour limit
    AlreadyEnded,  // a join found the call over
    Missed,        // it rang unanswered until the caller gave up or the ring ran out
    Busy,          // the callee was in another call and declined it unseen
  };
  Kind kind = Kind::HungUp;
  std::string text;
  bool operator==(const CallOutcome&) const = default;

  static CallOutcome failed(std::string why) { return {Kind::Failed, std::move(why)}; }
  static CallOutcome already_ended(std::string why) { return {Kind::AlreadyEnded, std::move(why)}; }
};

namespace call_states {
struct Idle {
  bool operator==(const Idle&) const = default;
};
// Placed (after a successful start) or joining (after a successful join), not connected yet.
struct Outgoing {
  CallInfo info;
  bool operator==(const Outgoing&) const = default;
};
// A direct-call offer ringing here.
struct Incoming {
  CallInfo info;
  bool operator==(const Incoming&) const = default;
};
struct Active {
  CallInfo info;
  std::int64_t connected_at_ms = 0;  // wall clock when the call connected
  bool operator==(const Active&) const = default;
};
// Just ended: what the ended toast shows until clear_ended_call.
struct Ended {
  CallOutcome outcome;
  std::int64_t ended_at_ms = 0;
  CallMode mode = CallMode::Voice1on1;  // Voice1on1 when there was no call
  bool operator==(const Ended&) const = default;
};
}  // namespace call_states

// A new call may start only from Idle or Ended.
using CallState = std::variant<call_states::Idle, call_states::Outgoing, call_states::Incoming,
                               call_states::Active, call_states::Ended>;

// The live call's record: Outgoing, Incoming or Active; none otherwise.
const CallInfo* live_call_info(const CallState& state);

// What this client sends.
enum class LocalMedia : std::uint8_t { None = 0, Microphone = 1, Camera = 2, Screen = 3 };

// The audio-flow probe's verdict.
enum class AudioHealth : std::uint8_t { Unknown = 0, Flowing = 1, Stalled = 2, Recovering = 3 };

// One tile of the in-call grid.
struct CallParticipant {
  std::string account_id;  // empty: a direct call's peer, an unknown self, an unmapped relay stream
  std::string display_name;
  std::string element_id;  // "app-local-video", "app-remote-video" or "app-sfu-" + 8 hex digits
  std::string avatar_url;  // may be empty
  std::uint32_t slot = 0;  // the seat
  bool is_self = false;
  bool camera_off = false;  // no video to show
  bool speaking = false;
  bool muted = false;
  bool operator==(const CallParticipant&) const = default;
};

// The count and cap of a full room.
struct RoomFull {
  std::uint32_t count = 16;
  std::uint32_t cap = 16;
  bool operator==(const RoomFull&) const = default;
};

// Where the mini window sits is CALL_WINDOW_POSITION (call_window_position.h).

namespace detail {
template <typename T>
T initial() {
  return T{};
}
inline LocalMedia microphone() { return LocalMedia::Microphone; }
}  // namespace detail

inline veltra::GlobalSignal<CallState> CALL_STATE{detail::initial<CallState>};
// In display order.
inline veltra::GlobalSignal<std::vector<CallParticipant>> CALL_PARTICIPANTS{
    detail::initial<std::vector<CallParticipant>>};
// Wall-clock ms when the current call started ringing; the ring screen hangs up 60 s later.
inline veltra::GlobalSignal<std::int64_t> CALL_RING_STARTED_AT_MS{detail::initial<std::int64_t>};
// Own microphone muted: true as a group call starts, false as a 1:1 call starts.
inline veltra::GlobalSignal<bool> CALL_MUTED{detail::initial<bool>};
inline veltra::GlobalSignal<LocalMedia> CALL_LOCAL_MEDIA{detail::microphone};
// The call's capture asked for a microphone and got none (a camera alone, or
// nothing): its own sound never goes out, whatever CALL_LOCAL_MEDIA says.
inline veltra::GlobalSignal<bool> CALL_NO_MICROPHONE{detail::initial<bool>};
inline veltra::GlobalSignal<AudioHealth> CALL_AUDIO_HEALTH{detail::initial<AudioHealth>};
// Why a media switch was refused, shown by its own modal.
inline veltra::GlobalSignal<std::optional<std::string>> CALL_MEDIA_NOTICE{
    detail::initial<std::optional<std::string>>};
// A join refused because the room is full: the "Room is full" modal.
inline veltra::GlobalSignal<std::optional<RoomFull>> CALL_ROOM_FULL{detail::initial<std::optional<RoomFull>>};

// The in-call surface's view state.
// The surface is shown as the mini window.
inline veltra::GlobalSignal<bool> CALL_MINIMIZED{detail::initial<bool>};
// Link quality: 0 good, 1 fair, 2 poor.
inline veltra::GlobalSignal<std::uint8_t> CALL_QUALITY{detail::initial<std::uint8_t>};
inline veltra::GlobalSignal<bool> CALL_RECONNECTING{detail::initial<bool>};
// A 1:1 call is answered but its media have not flowed yet.
inline veltra::GlobalSignal<bool> CALL_CONNECTING{detail::initial<bool>};
// The seat the grid shows alone.
inline veltra::GlobalSignal<std::optional<std::uint32_t>> CALL_FOCUSED_SLOT{
    detail::initial<std::optional<std::uint32_t>>};

// The per-call slots of the running flows: nothing renders from them.
// The live peer connection's identity; the engine keeps its page-script
// channel beside it.
struct ActiveNativePeer {
  std::string call_id;
  std::string address;  // the channel id of a direct call, the room of a relay call
  bool relay = false;
  bool operator==(const ActiveNativePeer&) const = default;
};

// The other party of a direct call: only its signals steer the call. Empty
// `account` until known (an outgoing call in a chat that names no peer takes
// the first other account that signals in it).
struct DirectCallParty {
  std::string call_id;
  std::string account;
  bool operator==(const DirectCallParty&) const = default;
};

struct CallRuntimeSlots {
  std::optional<ActiveNativePeer> active_peer;          // at most one; a new one replaces it
  std::optional<std::string> pending_offer_sdp;         // the last direct offer, taken by the answer
  bool start_in_progress = false;                       // a start or join request is in flight
  bool fallback_attempted = false;                      // the relay fallback began for this call
  bool fallback_armed = false;                          // the direct connection reported "failed"
  std::map<std::string, std::string> relay_stream_map;  // transceiver mid -> account id
  bool auto_reacquired = false;          // CALL_AUTO_REACQUIRED: the audio re-acquire was tried
  std::set<std::uint64_t> pending_acks;  // sequenced script commands awaiting "ack"
  std::string answering_call_id;         // the call whose answer is under way
  bool camera_captured = false;          // the call's capture holds a camera
  bool media_flowing = false;            // the peer's media arrive now
  std::int64_t media_lost_at_ms = 0;     // wall clock when they stopped; 0 while they flow
  std::int64_t peer_opened_at_ms = 0;    // wall clock when the active peer was stored
  bool media_ever_flowed = false;        // the call's media flowed at some time
  bool connection_up = false;            // the active peer's connection reports "connected"
  std::int64_t reported_at_ms = 0;       // the peer's last receiver report since its media stopped; 0: none
  std::int64_t stopped_at_ms = 0;        // when its media stopped over a connection up; 0: none
  DirectCallParty direct_party;          // whose signals count for the live direct call
};

inline veltra::GlobalState<CallRuntimeSlots> CALL_RUNTIME;

}  // namespace tavik::calls
