#pragma once
// The realtime channel's outbound queue and the two services a frame sender
// needs of the channel. The channel itself lives above this layer: it
// installs its opener and its flusher's wake-up here and drains the queue.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::wire {

inline constexpr std::size_t kOutboundQueueCap = 500;

// Queues one encoded WireFrame behind its length as a 32-bit little-endian
// count; beyond 500 queued frames the oldest are dropped. Then wakes the
// flusher. Reports nothing to the caller.
void send_wire_frame(std::string_view frame);

// Makes sure the realtime connection is open or opening; returns at once.
void open_realtime_channel();

// Closes the page's session and marks the channel closed (sign-out and the
// ban sign-out call it). An open session writes the queued frames before it
// closes (a live call's hang-up reaches the peer); what is still queued after
// the close hook and the remembered channel subscriptions go: they were made
// under the account that is leaving, and the next session must not send them
// under another token.
void close_realtime_channel();

struct RealtimeChannelHooks {
  std::function<void()> open;          // what open_realtime_channel does
  std::function<void()> close;         // what close_realtime_channel does
  std::function<void()> wake_flusher;  // called after each queued frame
};

// Until the realtime channel installs its hooks, opening and closing do
// nothing (no channel was ever opened) and frames wait in the queue. Hooks
// run outside the queue's lock, so they may drain it or install others.
// Process-wide: sign-out does not reset them.
void install_realtime_channel_hooks(RealtimeChannelHooks hooks);

// A copy of the installed hooks (the wiring checks which are filled).
RealtimeChannelHooks installed_realtime_channel_hooks();

// The queued frames, oldest first, each with its length in front; the queue
// is left empty.
std::vector<std::string> take_outbound_frames();

// Puts frames taken earlier but not delivered back at the front of the queue,
// in their order, ahead of anything queued since; the 500 cap then drops the
// oldest. Wakes nobody: they leave with the next flush.
void return_outbound_frames(std::vector<std::string> frames);

}  // namespace tavik::wire
