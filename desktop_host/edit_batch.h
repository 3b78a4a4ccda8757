#pragma once
// One closed edit batch of a window: the bytes of the mutation format and the
// id the page acknowledges it by.

#include <cstdint>
#include <vector>

namespace tavik::desktop_host {

struct EditBatch {
  std::vector<std::uint8_t> bytes;
  std::uint64_t id = 0;
  // The page acknowledges it once it has been drawn (veltra/drawn_batch.h).
  bool once_drawn = false;
};

}  // namespace tavik::desktop_host
