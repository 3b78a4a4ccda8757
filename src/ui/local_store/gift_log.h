#pragma once
// The log of collectible gifts already announced ("app.chat.gift_logged_ids"),
// oldest first and capped at 2 MiB of encoding.

#include <cstddef>
#include <cstdint>

namespace tavik::local_store {

inline constexpr std::size_t kGiftLogCapBytes = 2'097'152;

// Adds the gift id unless it is logged already; true when it was new. The
// oldest ids are dropped, as few as needed, to keep the log within the cap.
// A log that is absent or does not decode counts as empty.
bool mark_gift_logged(std::int64_t gift_id);

}  // namespace tavik::local_store
