#pragma once
// FlatStringMap: a string-keyed hash map for small maps looked up on every
// realtime frame. The entries lie in one array with their hashes beside
// them, found through an open-addressed table of positions (linear probing,
// a power of two, at most half full), so that a lookup touches a few
// contiguous lines and takes a mask instead of a division.
//
// Iteration is in no particular order. An erase moves the last entry into
// the gap: it invalidates iterators to the erased and the last entry, and
// returns the position to continue an erasing loop from. Keys are not to be
// changed through an iterator.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "client_store/string_hash.h"

namespace app_client_store {

template <typename V>
class FlatStringMap {
 public:
  using value_type = std::pair<std::string, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() { return entries_.begin(); }
  iterator end() { return entries_.end(); }
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }

  iterator find(std::string_view key) { return begin() + static_cast<std::ptrdiff_t>(position_of(key)); }
  const_iterator find(std::string_view key) const {
    return begin() + static_cast<std::ptrdiff_t>(position_of(key));
  }
  bool contains(std::string_view key) const { return position_of(key) != entries_.size(); }
  std::size_t count(std::string_view key) const { return contains(key) ? 1 : 0; }

  // Throws std::out_of_range when the key has no entry.
  V& at(std::string_view key) { return entries_[checked_position_of(key)].second; }
  const V& at(std::string_view key) const { return entries_[checked_position_of(key)].second; }

  // The key's entry, made from `args` when it has none; true when made.
  template <typename... Args>
  std::pair<iterator, bool> try_emplace(std::string_view key, Args&&... args) {
    const std::size_t hash = StringHash{}(key);
    if (!slots_.empty()) {
      if (const std::uint32_t held = slots_[slot_of(key, hash)]; held != kEmpty)
        return {begin() + static_cast<std::ptrdiff_t>(held - 1), false};
    }
    entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    hashes_.push_back(hash);
    if (2 * entries_.size() > slots_.size()) {
      rebuild(std::max<std::size_t>(8, 2 * slots_.size()));
    } else {
      slots_[slot_of(key, hash)] = static_cast<std::uint32_t>(entries_.size());
    }
    return {end() - 1, true};
  }
  std::pair<iterator, bool> emplace(std::string_view key, V value) {
    return try_emplace(key, std::move(value));
  }
  V& operator[](std::string_view key) { return try_emplace(key).first->second; }

  iterator erase(const_iterator at) {
    const auto position = static_cast<std::size_t>(at - entries_.cbegin());
    erase_at(position);
    return begin() + static_cast<std::ptrdiff_t>(position);
  }
  std::size_t erase(std::string_view key) {
    const std::size_t position = position_of(key);
    if (position == entries_.size()) return 0;
    erase_at(position);
    return 1;
  }

  // Erases every entry `pred` holds true for; how many it erased.
  template <typename Pred>
  std::size_t erase_if(Pred pred) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      if (pred(std::as_const(entries_[i]))) continue;
      if (kept != i) {
        entries_[kept] = std::move(entries_[i]);
        hashes_[kept] = hashes_[i];
      }
      ++kept;
    }
    const std::size_t erased = entries_.size() - kept;
    if (erased == 0) return 0;
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
    hashes_.resize(kept);
    rebuild(slots_.size());
    return erased;
  }

  void clear() {
    entries_.clear();
    hashes_.clear();
    slots_.clear();
  }

 private:
  static constexpr std::uint32_t kEmpty = 0;

  std::size_t home(std::size_t hash) const { return hash & (slots_.size() - 1); }

  // The slot holding the key, or the empty slot that ends its probe.
  std::size_t slot_of(std::string_view key, std::size_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t slot = home(hash);; slot = (slot + 1) & mask) {
      const std::uint32_t held = slots_[slot];
      if (held == kEmpty || (hashes_[held - 1] == hash && entries_[held - 1].first == key)) return slot;
    }
  }

  // The key's position in the entries, or size() when it has none.
  std::size_t position_of(std::string_view key) const {
    if (slots_.empty()) return entries_.size();
    const std::uint32_t held = slots_[slot_of(key, StringHash{}(key))];
    return held == kEmpty ? entries_.size() : held - 1;
  }

  std::size_t checked_position_of(std::string_view key) const {
    const std::size_t position = position_of(key);
    if (position == entries_.size()) throw std::out_of_range("FlatStringMap::at");
    return position;
  }

  void rebuild(std::size_t slot_count) {
    slots_.assign(slot_count, kEmpty);
    const std::size_t mask = slot_count - 1;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
      std::size_t slot = home(hashes_[i]);
      while (slots_[slot] != kEmpty) slot = (slot + 1) & mask;
      slots_[slot] = static_cast<std::uint32_t>(i + 1);
    }
  }

  void erase_at(std::size_t position) {
    std::size_t slot = slot_of(entries_[position].first, hashes_[position]);
    // Empties the slot, moving back the entries after it that could not
    // take their home slot, so that every probe still reaches its entry.
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t next = (slot + 1) & mask; slots_[next] != kEmpty; next = (next + 1) & mask) {
      const std::size_t wanted = home(hashes_[slots_[next] - 1]);
      // It stays when its home lies in (slot, next], cyclically.
      const bool stays = slot < next ? (slot < wanted && wanted <= next) : (slot < wanted || wanted <= next);
      if (stays) continue;
      slots_[slot] = slots_[next];
      slot = next;
    }
    slots_[slot] = kEmpty;
    // The last entry fills the gap.
    const std::size_t last = entries_.size() - 1;
    if (position != last) {
      slots_[slot_of(entries_[last].first, hashes_[last])] = static_cast<std::uint32_t>(position + 1);
      entries_[position] = std::move(entries_[last]);
      hashes_[position] = hashes_[last];
    }
    entries_.pop_back();
    hashes_.pop_back();
  }

  std::vector<value_type> entries_;
  std::vector<std::size_t> hashes_;  // hashes_[i] is entries_[i]'s key's
  // Each holds an entry's position + 1, or kEmpty.
  std::vector<std::uint32_t> slots_;
};

}  // namespace app_client_store
