#pragma once
// The rows of the classic keyed-list benchmark: an id and a three-word label,
// drawn from a fixed seed so every run builds the same lists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavik::bench {

struct Row {
  std::int64_t id = 0;
  std::string label;
  bool operator==(const Row&) const = default;
};

// `n` new rows with ids continuing from the last call.
std::vector<Row> make_rows(std::size_t n);

}  // namespace tavik::bench
