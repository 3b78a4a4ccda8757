#pragma once
// Capping stored lists that run oldest first: the fewest oldest entries to
// drop so that the rest encodes within a byte cap.

#include <cstddef>

namespace tavik::local_store {

// The smallest k in [1, count] for which `suffix_size(k)` (the encoded size of
// the list without its first k entries) is at most `cap`, by binary search:
// the size only shrinks as k grows. Call it when the whole list is too big;
// `count` itself is the answer when only the empty suffix fits, and the
// caller checks that one too.
template <typename SuffixSize>
std::size_t oldest_to_drop(std::size_t count, std::size_t cap, SuffixSize suffix_size) {
  std::size_t low = 1;
  std::size_t high = count;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (suffix_size(middle) <= cap) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return high;
}

}  // namespace tavik::local_store
