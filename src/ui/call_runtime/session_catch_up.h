#pragma once
// What the client missed while it had no realtime session. Every session the
// channel opens is owed one pull of it: the open chat's latest page (and the
// chats that live messages kept current count as current no more), the
// server's DM channel list and the catch-up of the recent chats
// (history_sync/chat_catch_up.h, bounded to its newest chats). The session's
// Ready frame carries the lists and starts the pull; when no Ready has come
// within kReadyWaitMs of the open, the session fetches the lists itself and
// pulls. One pull per session either way: a Ready that comes after the wait
// ran out, or a second Ready, applies its lists and pulls nothing more.
// Per account; main thread only.

#include <cstdint>

namespace tavik::call_runtime {

// How long a new session waits for its Ready frame.
inline constexpr std::int64_t kReadyWaitMs = 3000;

// The channel opened the session of connect `generation` (generations never
// repeat within a run): its pull is owed from now on. When no Ready took it
// within kReadyWaitMs and that session is still the open one, the pull runs
// without one. The wait ends with the account's session.
void await_session_ready(std::uint64_t generation);

// A Ready frame came: true when it takes the open session's pull (the caller
// pulls), false when that pull was made already.
bool take_session_pull();

}  // namespace tavik::call_runtime
