#pragma once
// Driving one peer's call script: commands with and without a sequence
// number, the media acquisition with its fallback attempts, waiting for one
// event, and the event pump that runs for each peer while the call lives.
// Every log line begins with "[native-webrtc]". Main thread only.

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "src/ui/call_runtime/engine/call_engine_steps.h"
#include "src/ui/call_runtime/engine/call_peer_config.h"
#include "veltra/task.h"
#include "veltra/vdom/document.h"
#include "veltra/vdom/global_state.h"

namespace tavik::call_engine {

using PeerScript = std::shared_ptr<veltra::ScriptEvaluator>;

// The active native peer's script, beside CALL_RUNTIME's active_peer.
inline veltra::GlobalState<PeerScript> ACTIVE_PEER_SCRIPT;

// Opens a peer through the installed call media; null when none is installed.
PeerScript open_call_peer(CallTransportKind kind, const std::vector<calls_api::IceServer>& servers);

// Sends a command without a sequence number; false when the peer is gone.
bool send_call_command(veltra::ScriptEvaluator& peer, const nlohmann::json& command);

// The next number of the one process-wide sequence.
std::uint64_t next_command_seq();

// Adds "seq", records it as pending and sends it; resends every 500 ms, up to
// 10 times, until its "ack" comes. Unless `resend_after_replacement`, the
// retries stop once the active peer belongs to another call.
void send_sequenced_command(PeerScript peer, std::string call_id, nlohmann::json command, std::string label,
                            bool resend_after_replacement);

struct AcquiredMedia {
  bool audio = false;
  bool video = false;
  bool operator==(const AcquiredMedia&) const = default;
};

// Captures (want_audio, want_video), else (want_audio, false), else (false,
// want_video), skipping attempts that want nothing; no media at all is no
// error. Fails only with the closed channel's text.
veltra::Task<std::expected<AcquiredMedia, std::string>> acquire_call_media(PeerScript peer,
                                                                           PeerContext context,
                                                                           bool want_audio, bool want_video);

// The text a "getusermedia_error" name ends a wait with.
std::string getusermedia_error_text(const std::string& name);

// The first event of one of `types`; fails with the capture error's text,
// the "js_error" message or the closed channel's text.
veltra::Task<std::expected<nlohmann::json, std::string>> wait_for_call_event(PeerScript peer,
                                                                             PeerContext context,
                                                                             std::vector<std::string> types);

// Starts the pump of `peer`'s events for the call; it ends at "closed", when
// the channel closes, or at an event that arrives after the active peer
// became another call's.
void start_call_event_pump(PeerScript peer, PeerContext context);

// The user's "Retry audio": with an active peer, marks the automatic retry
// as spent, sets the health to Recovering and re-acquires the microphone.
void reacquire_audio_now();

}  // namespace tavik::call_engine
