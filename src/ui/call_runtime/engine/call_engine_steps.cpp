#include "src/ui/call_runtime/engine/call_engine_steps.h"

#include "veltra/logging.h"

namespace tavik::call_engine {

namespace {
auto log() { return veltra::log::logger("calls"); }
}  // namespace

void forward_local_candidate(const PeerContext& peer, const nlohmann::json& event) {
  log()->debug("[native-webrtc] local candidate (call {}, relay {}): {}", peer.call_id, peer.relay,
               event.value("candidate", std::string()));
}

void apply_relay_track(const PeerContext& peer, const nlohmann::json& event) {
  log()->debug("[native-webrtc] relay track (call {}): stream {} kind {}", peer.call_id,
               event.value("streamId", std::string()), event.value("kind", std::string()));
}

void arm_relay_fallback(const PeerContext& peer) {
  log()->info("[native-webrtc] direct connection failed (call {}); relay fallback not armed here",
              peer.call_id);
}

}  // namespace tavik::call_engine
