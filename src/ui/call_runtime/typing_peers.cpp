#include "src/ui/call_runtime/typing_peers.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

#include "src/ui/local_store/saturating.h"

namespace tavik::call_runtime {

namespace {

std::size_t hash_of(std::string_view account_id) { return app_client_store::StringHash{}(account_id); }

}  // namespace

std::size_t TypingAccounts::slot_of(std::string_view account_id, std::size_t hash) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t slot = home(hash);; slot = (slot + 1) & mask) {
    const std::uint32_t held = slots_[slot];
    if (held == kEmpty) return slot;
    if (hashes_[held - 1] == hash && entries_[held - 1].first == account_id) return slot;
  }
}

void TypingAccounts::rebuild(std::size_t slot_count) {
  slots_.assign(slot_count, kEmpty);
  const std::size_t mask = slot_count - 1;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    std::size_t slot = home(hashes_[i]);
    while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
    slots_[slot] = static_cast<std::uint32_t>(i + 1);
  }
}

std::int64_t TypingAccounts::at(std::string_view account_id) const {
  if (slots_.empty()) throw std::out_of_range("TypingAccounts::at");
  const std::uint32_t held = slots_[slot_of(account_id, hash_of(account_id))];
  if (held == kEmpty) throw std::out_of_range("TypingAccounts::at");
  return entries_[held - 1].second;
}

void TypingAccounts::set(std::string_view account_id, std::int64_t expiry_ms) {
  const std::size_t hash = hash_of(account_id);
  if (!slots_.empty()) {
    if (const std::uint32_t held = slots_[slot_of(account_id, hash)]; held != kEmpty) {
      entries_[held - 1].second = expiry_ms;
      return;
    }
  }
  entries_.emplace_back(std::string(account_id), expiry_ms);
  hashes_.push_back(hash);
  if (2 * entries_.size() > slots_.size()) return rebuild(std::max<std::size_t>(8, 2 * slots_.size()));
  slots_[slot_of(account_id, hash)] = static_cast<std::uint32_t>(entries_.size());
}

void TypingAccounts::erase(std::string_view account_id) {
  if (slots_.empty()) return;
  std::size_t slot = slot_of(account_id, hash_of(account_id));
  const std::uint32_t held = slots_[slot];
  if (held == kEmpty) return;
  // Empties the slot, moving back the entries after it that could not take
  // their home slot, so that every probe still reaches its entry.
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t next = (slot + 1) & mask; slots_[next] != kEmpty; next = (next + 1) & mask) {
    const std::size_t wanted = home(hashes_[slots_[next] - 1]);
    // Moves when its home does not lie in (slot, next], cyclically.
    const bool stays = slot <= next ? (slot < wanted && wanted <= next) : (slot < wanted || wanted <= next);
    if (stays) continue;
    slots_[slot] = slots_[next];
    slot = next;
  }
  slots_[slot] = kEmpty;
  // The last entry fills the gap: the order means nothing.
  const std::size_t gap = held - 1;
  const std::size_t last = entries_.size() - 1;
  if (gap != last) {
    slots_[slot_of(entries_[last].first, hashes_[last])] = held;
    entries_[gap] = std::move(entries_[last]);
    hashes_[gap] = hashes_[last];
  }
  entries_.pop_back();
  hashes_.pop_back();
}

bool TypingAccounts::erase_expired(std::int64_t now_ms) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].second <= now_ms) continue;
    if (kept != i) {
      entries_[kept] = std::move(entries_[i]);
      hashes_[kept] = hashes_[i];
    }
    ++kept;
  }
  if (kept == entries_.size()) return false;
  entries_.resize(kept);
  hashes_.resize(kept);
  rebuild(slots_.size());
  return true;
}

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
    dropped |= channel->second.erase_expired(now_ms);
    for (const auto& [account, expiry] : channel->second) earliest = std::min(earliest, expiry);
    channel = channel->second.empty() ? peers.erase(channel) : std::next(channel);
  }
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
      auto channel = peers.find(channel_id);
      if (channel == peers.end())
        channel = peers.emplace(std::string(channel_id), Channels::mapped_type()).first;
      const std::int64_t expiry = local_store::saturating_add(now_ms, kTypingLifetimeMs);
      channel->second.set(account_id, expiry);
      typing.no_expiry_before_ms = std::min(typing.no_expiry_before_ms, expiry);
      return;
    }
    auto channel = peers.find(channel_id);
    if (channel == peers.end()) return;
    channel->second.erase(account_id);
    if (channel->second.empty()) peers.erase(channel);
  });
}

}  // namespace tavik::call_runtime
