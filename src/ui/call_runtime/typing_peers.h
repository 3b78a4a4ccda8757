#pragma once
// TYPING_PEERS: who is typing where, channel id -> account id -> the Unix
// millisecond at which the entry expires. The typing indicator shows the
// entries that expire in the future; the sign-out reset empties it. Main
// thread only.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client_store/string_hash.h"
#include "veltra/vdom/global_signal.h"

namespace tavik::call_runtime {

inline constexpr std::int64_t kTypingLifetimeMs = 6'000;

// One channel's typists: account id -> expiry, in no order. Flat: the entries
// lie in one array with their hashes beside them, found through a small
// open-addressed table of positions, so that a frame finds its account in a
// few contiguous lines instead of a tree's nodes and their key buffers, and
// a flood of accounts in one channel still costs one probe a frame.
class TypingAccounts {
 public:
  using Entry = std::pair<std::string, std::int64_t>;

  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool empty() const { return entries_.empty(); }
  std::size_t size() const { return entries_.size(); }

  // The account's expiry; throws std::out_of_range when it has none.
  std::int64_t at(std::string_view account_id) const;

  // Sets the account's expiry, adding it when absent.
  void set(std::string_view account_id, std::int64_t expiry_ms);
  void erase(std::string_view account_id);
  // Drops the entries that expire at or before `now_ms`; true when any did.
  bool erase_expired(std::int64_t now_ms);

 private:
  static constexpr std::uint32_t kEmpty = 0;

  // The slot holding the account, or the empty slot that ends its probe.
  std::size_t slot_of(std::string_view account_id, std::size_t hash) const;
  std::size_t home(std::size_t hash) const { return hash & (slots_.size() - 1); }
  void rebuild(std::size_t slot_count);

  std::vector<Entry> entries_;
  std::vector<std::size_t> hashes_;  // hashes_[i] is entries_[i]'s account's
  // A power of two, at least twice the entries; each holds an entry's
  // position + 1, or kEmpty.
  std::vector<std::uint32_t> slots_;
};

// Not comparable on purpose: a write notifies without copying the map to
// compare it.
struct TypingPeers {
  app_client_store::StringMap<TypingAccounts> by_channel;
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
