#pragma once
// TYPING_PEERS: who is typing where, channel id -> account id -> the Unix
// millisecond at which the entry expires. The typing indicator shows the
// entries that expire in the future; the sign-out reset empties it. Main
// thread only.

#include <cstdint>
#include <limits>
#include <string_view>

#include "client_store/flat_string_map.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::call_runtime {

inline constexpr std::int64_t kTypingLifetimeMs = 6'000;

// One channel's typists: account id -> expiry, in no order.
using TypingAccounts = app_client_store::FlatStringMap<std::int64_t>;

// Not comparable on purpose: a write notifies without copying the map to
// compare it.
struct TypingPeers {
  app_client_store::FlatStringMap<TypingAccounts> by_channel;
  // No entry expires before this, so that a frame looks through the map
  // only when something may have expired.
  std::int64_t no_expiry_before_ms = std::numeric_limits<std::int64_t>::max();
};

inline veltra::GlobalSignal<TypingPeers> TYPING_PEERS{[] { return TypingPeers(); }};

// Drops every expired entry of every channel, and channels left empty, so
// that frames spread over many channels cannot grow the map. No write when
// nothing expired.
void prune_typing_peers(std::int64_t now_ms);

// Prunes, then sets the account's expiry to now + 6 s when `is_typing`, else
// removes it.
void note_typing(std::string_view channel_id, std::string_view account_id, bool is_typing,
                 std::int64_t now_ms);

}  // namespace tavik::call_runtime
