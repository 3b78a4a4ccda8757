#pragma once
// The service's lootbox pair replaces the local one: it counts the hours the
// client missed while it was not running. Main thread only.

#include <cstdint>

#include "veltra/task.h"
#include "veltra/vdom/signal.h"

namespace tavik::lootbox {

// One fetch of the service's pair. On an answer: the count (a negative one
// as 0) goes into `lootbox_count`, the hour into LOOTBOX_LAST_UTC_HOUR, and
// both are stored, without merging. Signed out, a session that changed
// while the request ran, a failed request or an undecodable answer change
// nothing.
veltra::Task<void> lootbox_balance_task(veltra::Signal<std::uint32_t> lootbox_count);

// The same fetch, telling whether the service's pair was applied.
veltra::Task<bool> read_lootbox_balance(veltra::Signal<std::uint32_t> lootbox_count);

}  // namespace tavik::lootbox
