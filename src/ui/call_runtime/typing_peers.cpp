/*
 * Keeps the typing map small by pruning on each typing frame and on demand. Both paths go through
 * prune_expired, which uses no_expiry_before_ms to skip the map while nothing can have expired.
 * That bound may be too early but must never be later than an entry's expiry, or the entry would
 * outstay it.
 */
#include "src/ui/call_runtime/typing_peers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "src/ui/local_store/saturating.h"

namespace tavik::call_runtime {

namespace {

using Channels = decltype(TypingPeers::by_channel);

// Drops what expired and sets the bound to the earliest expiry left; true
// when something was dropped.
bool prune_expired(TypingPeers& typing, std::int64_t now_ms) {
  if (now_ms < typing.no_expiry_before_ms) return false;
  bool dropped = false;
  std::int64_t earliest = std::numeric_limits<std::int64_t>::max();
  Channels& peers = typing.by_channel;
  for (auto channel = peers.begin(); channel != peers.end();) {
    // An entry that expires exactly at now_ms is dropped.
    dropped |= channel->second.erase_if([&](const auto& entry) { return entry.second <= now_ms; }) > 0;
    for (const auto& [account, expiry] : channel->second) earliest = std::min(earliest, expiry);
    channel = channel->second.empty() ? peers.erase(channel) : std::next(channel);
  }
  // With no entries left this is the maximum, so later prunes return at once until someone types.
  typing.no_expiry_before_ms = earliest;
  return dropped;
}

}  // namespace

void prune_typing_peers(std::int64_t now_ms) {
  if (now_ms < TYPING_PEERS.peek().no_expiry_before_ms) return;
  // Nobody is told when only the bound moved.
  TYPING_PEERS.change([&](TypingPeers& typing) { return prune_expired(typing, now_ms); });
}

void note_typing(std::string_view channel_id, std::string_view account_id, bool is_typing,
                 std::int64_t now_ms) {
  TYPING_PEERS.with_mut([&](TypingPeers& typing) {
    prune_expired(typing, now_ms);
    Channels& peers = typing.by_channel;
    if (is_typing) {
      const std::int64_t expiry = local_store::saturating_add(now_ms, kTypingLifetimeMs);
      peers[channel_id][account_id] = expiry;
      // Typing at 1000 and again at 3000 moves the expiry from 7000 to 9000 but leaves the bound
      // at 7000; the prune at 7000 drops nothing and moves it to 9000.
      typing.no_expiry_before_ms = std::min(typing.no_expiry_before_ms, expiry);
      return;
    }
    auto channel = peers.find(channel_id);
    if (channel == peers.end()) return;
    // The bound stays as it is: being too early costs one extra look through the map.
    channel->second.erase(account_id);
    if (channel->second.empty()) peers.erase(channel);
  });
}

}  // namespace tavik::call_runtime
