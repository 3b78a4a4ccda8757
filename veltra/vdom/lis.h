#pragma once
// Longest increasing subsequence, for keyed moves: the children whose old
// positions already increase stay where they are; only the others move.

#include <cstddef>
#include <span>
#include <vector>

namespace veltra::detail {

// Indices into `values` of one longest strictly increasing subsequence, in
// ascending order.
std::vector<std::size_t> longest_increasing_subsequence(std::span<const std::size_t> values);

}  // namespace veltra::detail
