#pragma once
// The live call's clock and its media health. Once a second while a call
// lives, the engine ends a ring nobody answered, a call at its two-hour
// limit, and a 1:1 call whose peer has been gone for 15 seconds. The peer is
// there while its media flow or, for a peer whose media never came (no
// microphone, no camera), while the connection is up: a 1:1 call reads
// "Connecting…" from its answer until either first holds, and
// "Reconnecting…" while the connection drops, or its media stopped and
// neither the connection nor the peer's receiver reports say it is still
// there. Main thread only.

#include <cstdint>
#include <string>

#include "veltra/task.h"

namespace tavik::call_engine {

// An outgoing or incoming call that rings this long unanswered is hung up.
inline constexpr std::int64_t kRingLimitMs = 60'000;
// A connected call ends here, without an end request.
inline constexpr std::int64_t kCallTimeLimitMs = 7'200'000;
// A 1:1 call whose peer sent nothing this long is over.
inline constexpr std::int64_t kPeerLostAfterMs = 15'000;
// What the ended toast says of it ("Call failed: " before it).
inline constexpr std::string_view kPeerLostText = "the connection to the other side was lost";
// A 1:1 call whose media never came, nor its connection, within
// kPeerLostAfterMs of its answer (or of its move to the relay) ends as
// failed with this; its line counts no time.
inline constexpr std::string_view kNoMediaText = "nothing came through from the other side";

// Starts the clock of the live call `call_id`; it ends once the call is no
// longer the current one. A second start for the same call does nothing.
void watch_live_call(const std::string& call_id);

// Checks the limits once, against the wall clock.
void check_call_limits();

// Ends the connected call at its two-hour limit: the peer is told, the media
// released, and the call line closed without an end request.
void end_call_at_time_limit();

// The peer's media: "flowing" events, the receiver reports it sends while
// its media stand still, and connection states of the active peer of
// `call_id`.
void note_media_flowing(const std::string& call_id, bool flowing);
void note_peer_report(const std::string& call_id);
void note_connection_state(const std::string& call_id, const std::string& state);

}  // namespace tavik::call_engine
