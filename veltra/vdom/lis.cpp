/*
 * Finds the run in O(n log n): one pass keeps the best end for each length, then a walk back along
 * predecessor links fills the result from its last slot.
 */
#include "veltra/vdom/lis.h"

#include <algorithm>

namespace veltra::detail {

std::vector<std::size_t> longest_increasing_subsequence(std::span<const std::size_t> values) {
  // tails[k]: index of the smallest tail of an increasing run of length k+1.
  std::vector<std::size_t> tails;
  std::vector<std::size_t> previous(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    // For {3, 1, 2}, 1 replaces 3 at length 1, then 2 extends it, giving {1, 2}.
    auto it = std::lower_bound(tails.begin(), tails.end(), values[i],
                               [&](std::size_t t, std::size_t v) { return values[t] < v; });
    if (it != tails.begin()) previous[i] = *(it - 1);
    if (it == tails.end()) {
      tails.push_back(i);
    } else {
      *it = i;
    }
  }
  std::vector<std::size_t> out(tails.size());
  if (tails.empty()) return out;
  std::size_t k = tails.back();
  for (std::size_t n = tails.size(); n-- > 0;) {
    out[n] = k;
    k = previous[k];
  }
  return out;
}

}  // namespace veltra::detail
