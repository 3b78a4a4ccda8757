#pragma once
// Turning a peer into a confirmed DM room: POST /v1/dm/resolve, remembered as
// DM routes. A failed attempt makes further attempts for the same chat fail
// at once for 10 s; two resolutions of one chat never run at once (the
// second waits up to 12 s for the first). It writes only the routes and its
// own back-off; chat opening applies the room. Main thread only.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <variant>

#include "src/ui/chat_messages_api/dm_routes/dm_peer_hints.h"
#include "veltra/task.h"

namespace tavik::api {

struct ResolveDmError {
  enum class Kind {
    OwnIdNotLoaded,
    UnresolvableHint,  // for callers whose chat id carries no peer at all
    SignedOut,
    NoPeerHint,
    BackoffCooldown,
    ConcurrentResolveFailed,
    NetworkError,
    GatewayRejected,
    BadResponse,
  };
  Kind kind = Kind::BadResponse;
  std::uint16_t status = 0;                  // GatewayRejected
  std::uint64_t remaining_ms = 0;            // BackoffCooldown
  std::shared_ptr<ResolveDmError> original;  // BackoffCooldown: the remembered failure

  static ResolveDmError of(Kind kind) { return ResolveDmError{kind, 0, 0, nullptr}; }
  static ResolveDmError gateway_rejected(std::uint16_t status) {
    return ResolveDmError{Kind::GatewayRejected, status, 0, nullptr};
  }

  // The text the user sees.
  std::string display_text() const;
};

// The room chat id, or why there is none.
veltra::Task<std::expected<std::string, ResolveDmError>> resolve_dm_room(DmPeerHint hint);

// The same, with any failure as none.
veltra::Task<std::optional<std::string>> resolve_dm_room_task(DmPeerHint hint);

namespace testing {
// Records a failure as a failed request would (the table's bound included).
void record_dm_resolve_failure(const std::string& provisional_chat_id, ResolveDmError error);
std::size_t dm_resolve_backoff_size();
// Marks a resolution of the chat as running (or no longer running) without a request.
void set_dm_resolve_in_flight(const std::string& provisional_chat_id, bool running);
}  // namespace testing

}  // namespace tavik::api
