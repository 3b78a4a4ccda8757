#pragma once
// Merges a pulled UserStateSnapshot into the local state, field by field:
// lists and sets are united with the local ones (deduplicated by id),
// discoverability, nearby, the PIN, the gates and a complete lobby take the
// server's value, the birthday the newer one, the lootboxes the larger
// count. The time zone and the critical peers are not taken. Applying the
// same snapshot twice leaves the state as once. Main thread only.

#include <cstdint>

#include "wire/proto/user_state.pb.h"

namespace tavik::user_state_sync {

struct LootboxMerge {
  std::uint32_t count = 0;
  std::int64_t hour = 0;
  bool write = false;  // false: the local pair stays as it is
  bool operator==(const LootboxMerge&) const = default;
};

// The side with the larger hour is the newer (the server on a tie). The count
// is the largest of both counts and the older count plus the smaller of the
// hour gap and the newer count, saturating at 2^32 - 1.
LootboxMerge merge_lootbox_state(std::uint32_t local_count, std::int64_t local_hour,
                                 std::uint32_t server_count, std::int64_t server_hour);

void apply_user_state_snapshot(const wire::UserStateSnapshot& snapshot);

}  // namespace tavik::user_state_sync
