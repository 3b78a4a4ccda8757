#pragma once
// The local lootbox pair: how many boxes wait unopened (LOOTBOX_COUNT) and
// the last UTC hour (Unix seconds / 3600) that credited one
// (LOOTBOX_LAST_UTC_HOUR). Both are global signals read from the store, so
// sign-out brings them back to what the wiped store holds; both are stored
// as I64Value and travel with the per-user state push. The shell hands
// LOOTBOX_COUNT's handle to the tab and the background host. Main thread only.

#include <cstdint>
#include <string_view>

#include "veltra/vdom/global_signal.h"

namespace tavik::lootbox {

inline constexpr std::string_view kLootboxCountKey = "app.chat.lootbox_count";
inline constexpr std::string_view kLootboxLastUtcHourKey = "app.chat.lootbox_last_utc_hour";

std::int64_t load_lootbox_last_utc_hour();

// From the stored hour; absent or undecodable reads as 0 (never credited).
inline veltra::GlobalSignal<std::int64_t> LOOTBOX_LAST_UTC_HOUR{load_lootbox_last_utc_hour};

// The stored count when it is a value 0..4,294,967,295, else 0.
std::uint32_t initial_lootbox_count();

inline veltra::GlobalSignal<std::uint32_t> LOOTBOX_COUNT{initial_lootbox_count};

// Stores the count, then the hour, then asks for a user-state push. The
// signals are the caller's to set.
void store_lootbox_state(std::uint32_t count, std::int64_t hour);

}  // namespace tavik::lootbox
