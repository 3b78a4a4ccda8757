/*
 * Sends commands to a call peer's script and acts on the JSON events it returns, told apart by
 * their "t" field. During setup, acquire_call_media and wait_for_call_event read the events
 * themselves; afterwards pump_events reads them until the peer closes or is no longer wanted.
 * Sequenced commands put a number in CALL_RUNTIME's pending_acks, the pump removes it when the ack
 * arrives, and retry_sequenced resends while it is still there. Audio probes move
 * CALL_AUDIO_HEALTH between Flowing, Recovering and Stalled, with one automatic recovery before
 * Stalled.
 */
#include "src/ui/call_runtime/engine/call_script_driver.h"

#include <fmt/format.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "src/ui/call_runtime/engine/call_watch.h"
#include "src/ui/calls/call_state.h"
#include "veltra/call_media.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"

namespace tavik::call_engine {

namespace {

using calls::AudioHealth;
using calls::CALL_AUDIO_HEALTH;
using calls::CALL_RUNTIME;

// The first send is not counted: one command goes out at most 11 times, the last about 5 seconds
// after the first.
constexpr int kRetryRounds = 10;
constexpr std::int64_t kRetryEveryMs = 500;
// The warning in verdict_timer spells this out as 15s, so the two have to change together.
constexpr std::int64_t kVerdictWaitMs = 15000;

auto log() { return veltra::log::logger("calls"); }

// Belongs to the program run, not to an account: numbers never repeat.
std::atomic<std::uint64_t> command_seq{0};

// False as well when there is no active peer, as in the middle of a move to the relay.
bool active_peer_is(const std::string& call_id) {
  const auto& active = CALL_RUNTIME->active_peer;
  return active && active->call_id == call_id;
}

// A missing or non-boolean field counts as false, so a malformed event cannot make get<bool>()
// throw.
bool flag_of(const nlohmann::json& event, const char* field) {
  const auto it = event.find(field);
  return it != event.end() && it->is_boolean() && it->get<bool>();
}

std::string shown(const nlohmann::json& event, const char* field) {
  const auto it = event.find(field);
  return it == event.end() ? "null" : it->dump();
}

// What a wait does with an event it is not waiting for.
void handle_in_passing(const PeerContext& context, const nlohmann::json& event) {
  const std::string type = text_of(event, "t");
  if (type == "ice_candidate") {
    // WebRTC marks the end of candidates with an empty text, which is not passed on.
    if (!text_of(event, "candidate").empty()) forward_local_candidate(context, event);
  } else if (type == "track") {
    // A 1:1 call that fell back to the relay binds the peer's stream to the
    // direct peer's tile, which it keeps: a relay tile would stay empty.
    if (context.relay && !CALL_RUNTIME->fallback_attempted) {
      apply_relay_track(context, event);
    } else {
      apply_direct_track(event);
    }
  }
}

veltra::Task<void> retry_sequenced(PeerScript peer, std::string call_id, nlohmann::json command,
                                   std::string label, bool resend_after_replacement, std::uint64_t seq) {
  bool gave_up = false;
  for (int round = 0; round < kRetryRounds; ++round) {
    co_await veltra::sleep(kRetryEveryMs);
    // The pump has removed the number, so the command was acknowledged and the retries end without
    // a log line.
    if (!CALL_RUNTIME->pending_acks.contains(seq)) co_return;
    // A command such as reacquireAudio has no purpose once its call lost the active peer. A detach
    // is sent after that peer was taken out of CALL_RUNTIME, so it passes true to keep its
    // retries.
    if (!resend_after_replacement && !active_peer_is(call_id)) {
      gave_up = true;
      break;
    }
    if (!peer->send(command)) {
      gave_up = true;
      break;
    }
  }
  (void)gave_up;
  // Erasing here keeps an abandoned number from staying in the set, and the result limits the
  // warning to numbers that were still pending.
  if (CALL_RUNTIME->pending_acks.erase(seq) > 0)
    log()->warn("[native-webrtc] {} never acked after bounded retry (call {}) — giving up", label, call_id);
}

veltra::Task<void> verdict_timer() {
  co_await veltra::sleep(kVerdictWaitMs);
  // A probe verdict or a failed reacquire has already replaced Recovering in the usual case, and
  // then the timer changes nothing.
  if (CALL_AUDIO_HEALTH.peek() == AudioHealth::Recovering) {
    log()->warn("[native-webrtc] audio reacquire produced no verdict in 15s — degrading to Stalled");
    CALL_AUDIO_HEALTH.set(AudioHealth::Stalled);
  }
}

// Recovering is set before the command goes out. If the send fails, the timer still runs, so the
// health does not stay at Recovering.
void send_reacquire(const PeerScript& peer, const std::string& call_id, const char* label) {
  CALL_AUDIO_HEALTH.set(AudioHealth::Recovering);
  send_sequenced_command(peer, call_id, {{"cmd", "reacquireAudio"}}, label, false);
  veltra::spawn_detached(verdict_timer());
}

void handle_audio_flow(const PeerScript& peer, const PeerContext& context, const nlohmann::json& event) {
  const std::string reason = text_of(event, "reason");
  // An event without a boolean "ok" is treated as a failed probe.
  if (flag_of(event, "ok")) {
    CALL_AUDIO_HEALTH.set(AudioHealth::Flowing);
    log()->info("[native-webrtc] audio-flow probe OK (call {}, after {}, in {} out {})", context.call_id,
                reason, shown(event, "inDelta"), shown(event, "outDelta"));
    return;
  }
  log()->warn("[native-webrtc] audio-flow probe: NO audio bytes (call {}, after {}, inOk {} outOk {})",
              context.call_id, reason, shown(event, "inOk"), shown(event, "outOk"));
  // The first failed probe starts a reacquire; a second one finds the flag set and ends in
  // Stalled. A good probe leaves the flag as it is, so a later failure goes straight to Stalled.
  if (CALL_RUNTIME->auto_reacquired) {
    CALL_AUDIO_HEALTH.set(AudioHealth::Stalled);
    return;
  }
  CALL_RUNTIME->auto_reacquired = true;
  send_reacquire(peer, context.call_id, "reacquireAudio(auto)");
}

veltra::Task<void> pump_events(PeerScript peer, PeerContext context) {
  for (;;) {
    auto next = co_await peer->recv();
    if (!next) co_return;
    const nlohmann::json& event = *next;
    if (!event.is_object()) continue;
    const std::string type = text_of(event, "t");
    // Acks come before the active-peer check because a detached peer still has to acknowledge its
    // detach after CALL_RUNTIME has let go of it.
    if (type == "ack") {
      // The sign is checked first, since a negative number would turn into a huge unsigned one in
      // get<std::uint64_t>().
      if (const auto seq = event.find("seq"); seq != event.end() && seq->is_number_integer() && *seq >= 0)
        CALL_RUNTIME->pending_acks.erase(seq->get<std::uint64_t>());
      continue;
    }
    if (!active_peer_is(context.call_id)) co_return;
    if (type == "ice_candidate" || type == "track") {
      handle_in_passing(context, event);
    } else if (type == "audio_flow") {
      handle_audio_flow(peer, context, event);
    } else if (type == "audio_reacquired") {
      // Success only means the microphone was captured again; the health stays Recovering until a
      // probe shows whether audio flows.
      if (flag_of(event, "ok")) {
        log()->info("[native-webrtc] audio reacquired (call {}) — awaiting probe verdict", context.call_id);
      } else {
        log()->warn("[native-webrtc] audio reacquire FAILED (call {}): {}", context.call_id,
                    text_of(event, "why"));
        CALL_AUDIO_HEALTH.set(AudioHealth::Stalled);
      }
    } else if (type == "connection_state") {
      const std::string state = text_of(event, "state");
      log()->info("[native-webrtc] call {} connection_state = {}", context.call_id, state);
      note_connection_state(context.call_id, state);
      // Clearing the flag calls off a pending move: relay_fallback_timer returns when it wakes and
      // finds it unset.
      if (state == "connected") {
        CALL_RUNTIME->fallback_armed = false;
      } else if (state == "failed" && !CALL_RUNTIME->fallback_armed) {
        CALL_RUNTIME->fallback_armed = true;
        arm_relay_fallback(context);
      }
    } else if (type == "media_flow") {
      note_media_flowing(context.call_id, flag_of(event, "flowing"));
    } else if (type == "peer_report") {
      note_peer_report(context.call_id);
    } else if (type == "remote_video") {
      apply_remote_video(event);
    } else if (type == "remote_audio") {
      apply_remote_audio(event);
    } else if (type == "getusermedia_error") {
      log()->warn("[native-webrtc] mid-call getUserMedia error: {}", text_of(event, "message"));
    } else if (type == "closed") {
      co_return;
    }
  }
}

}  // namespace

PeerScript open_call_peer(CallTransportKind kind, const std::vector<calls_api::IceServer>& servers) {
  auto* media = veltra::installed_call_media();
  if (media == nullptr) {
    log()->error("[native-webrtc] no call media installed");
    return nullptr;
  }
  return media->open_peer(call_peer_config(kind, servers));
}

bool send_call_command(veltra::ScriptEvaluator& peer, const nlohmann::json& command) {
  return peer.send(command).has_value();
}

// fetch_add returns the value before the addition, so the first number handed out is 1.
std::uint64_t next_command_seq() { return command_seq.fetch_add(1) + 1; }

void send_sequenced_command(PeerScript peer, std::string call_id, nlohmann::json command, std::string label,
                            bool resend_after_replacement) {
  const std::uint64_t seq = next_command_seq();
  command["seq"] = seq;
  // The number is recorded before the send, so that an ack finds it however soon it arrives.
  CALL_RUNTIME->pending_acks.insert(seq);
  // A failed send is final: the number is withdrawn and no retry starts.
  if (!peer || !peer->send(command)) {
    CALL_RUNTIME->pending_acks.erase(seq);
    log()->warn("[native-webrtc] {} send failed (call {}) — evaluator gone", label, call_id);
    return;
  }
  // The retry task holds its own share of the peer, so the script outlives a caller that drops it
  // right after sending. Each resend carries the same number, so an ack for one copy settles them
  // all.
  veltra::spawn_detached(retry_sequenced(std::move(peer), std::move(call_id), std::move(command),
                                         std::move(label), resend_after_replacement, seq));
}

veltra::Task<std::expected<AcquiredMedia, std::string>> acquire_call_media(PeerScript peer,
                                                                           PeerContext context,
                                                                           bool want_audio, bool want_video) {
  // Wanting both tries both, then audio alone, then video alone. Wanting neither skips all three,
  // sends nothing and returns an empty result.
  const std::pair<bool, bool> attempts[] = {
      {want_audio, want_video}, {want_audio, false}, {false, want_video}};
  for (const auto& [audio, video] : attempts) {
    if (!audio && !video) continue;
    // A peer that cannot be reached ends the acquisition at once, because a narrower request would
    // not get through either.
    if (!send_call_command(*peer, {{"cmd", "getUserMedia"}, {"audio", audio}, {"video", video}}))
      co_return std::unexpected(std::string("Error receiving query result: Receive channel closed"));
    for (;;) {
      auto next = co_await peer->recv();
      if (!next) co_return std::unexpected(next.error().message);
      const std::string type = next->is_object() ? text_of(*next, "t") : std::string();
      // The result reports what the script says it captured, not what was asked for.
      if (type == "media_ready") co_return AcquiredMedia{flag_of(*next, "audio"), flag_of(*next, "video")};
      if (type == "getusermedia_error") {
        log()->info("[native-webrtc] getUserMedia(audio {}, video {}) refused: {}", audio, video,
                    text_of(*next, "name"));
        // Leaves only the event loop; the outer loop goes on to the next attempt.
        break;
      }
      // Candidates and tracks that arrive during the wait are taken off recv() here, so they are
      // handled now and not lost to the later pump.
      if (next->is_object()) handle_in_passing(context, *next);
    }
  }
  co_return AcquiredMedia{};
}

std::string getusermedia_error_text(const std::string& name) {
  if (name == "NotAllowedError")
    return "Permission denied. Allow camera/microphone access in your OS settings and try again.";
  if (name == "NotFoundError") return "No camera or microphone found on this device.";
  if (name == "NotReadableError")
    return "Camera or microphone is already in use by another app. Close it and try again.";
  if (name == "OverconstrainedError") return "Camera or microphone doesn't support the requested settings.";
  if (name == "SecurityError") return "Calls require a secure connection.";
  if (name == "AbortError") return "Camera/microphone access was interrupted. Try again.";
  // A name without its own text is still shown, so that a user can report it.
  if (!name.empty()) return fmt::format("Couldn't start camera/microphone ({}).", name);
  return "Couldn't start camera/microphone.";
}

// There is no timeout: the caller stays suspended until a matching event, an error event or the
// closing of the channel. The call may have ended meanwhile, so callers check still_current again
// before they use the result.
veltra::Task<std::expected<nlohmann::json, std::string>> wait_for_call_event(PeerScript peer,
                                                                             PeerContext context,
                                                                             std::vector<std::string> types) {
  for (;;) {
    auto next = co_await peer->recv();
    if (!next) co_return std::unexpected(next.error().message);
    if (!next->is_object()) continue;
    const std::string type = text_of(*next, "t");
    // The wanted types are tested first, so a caller that lists an error type receives that event
    // as a value and not as a failure.
    if (std::ranges::find(types, type) != types.end()) co_return std::move(*next);
    if (type == "getusermedia_error")
      co_return std::unexpected(getusermedia_error_text(text_of(*next, "name")));
    if (type == "js_error") {
      std::string message = text_of(*next, "message");
      co_return std::unexpected(message.empty() ? std::string("js error") : message);
    }
    handle_in_passing(context, *next);
  }
}

// Call this once the peer is stored as active: for any event but an ack, the pump ends if the
// active peer is not this call's.
void start_call_event_pump(PeerScript peer, PeerContext context) {
  veltra::spawn_detached(pump_events(std::move(peer), std::move(context)));
}

void reacquire_audio_now() {
  const auto& active = CALL_RUNTIME->active_peer;
  const PeerScript peer = *ACTIVE_PEER_SCRIPT;
  if (!active || !peer) return;
  // Spending the automatic retry here means that a failed probe after the user's attempt leads to
  // Stalled and not to another reacquire.
  CALL_RUNTIME->auto_reacquired = true;
  send_reacquire(peer, active->call_id, "reacquireAudio(user)");
}

}  // namespace tavik::call_engine
