#pragma once
// One closed edit batch of a window: the bytes of the mutation format and the
// id the page acknowledges it by.

#include <cstdint>
#include <vector>

namespace tavik::desktop_host {

struct EditBatch {
  std::vector<std::uint8_t> bytes;
  std::uint64_t id = 0;
};

}  // namespace tavik::desktop_host
