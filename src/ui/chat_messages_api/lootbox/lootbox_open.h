#pragma once
// Opening lootboxes: the service draws the cards. The draw is returned, not
// applied: the collection owns the cards. Main thread only.

#include <cstdint>
#include <expected>
#include <vector>

#include "veltra/task.h"
#include "wire/proto/lootbox_records.pb.h"

namespace tavik::api {

struct LootboxDraw {
  std::vector<wire::DrawnBrainrotCard> drawn;  // in the answer's order
  std::int32_t remaining_boxes = 0;
};

enum class LootboxOpenError {
  Conflict,  // 409: the service's box count disagrees; the response gate is not asked
  Failed,    // signed out, transport, any other refusal (after the gate), undecodable
};

// POST /v1/brainrots/lootbox-open with {1: count} (nothing for 0) and a
// fresh idempotency key: each call is one opening.
veltra::Task<std::expected<LootboxDraw, LootboxOpenError>> open_lootbox(std::int32_t count);

}  // namespace tavik::api
