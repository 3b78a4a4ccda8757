#pragma once
// Bookkeeping of changed keys between flush rounds: for every key written or
// removed since the last drain, its last operation only. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "client_store/string_hash.h"

namespace app_client_store {

enum class PendingOp : std::uint8_t {
  Put = 0,     // the key was set: store its current bytes
  Remove = 1,  // the key was removed: delete it
};

using PendingWrites = StringMap<PendingOp>;
using PendingBatch = std::vector<std::pair<std::string, PendingOp>>;

// Records `op` for `key`, replacing an earlier op of the same key, and asks
// for a flush round (flush_request.h).
void mark_key_dirty(std::string_view key, PendingOp op);

// What the next flush round will drain.
const PendingWrites& pending_writes();

// Takes every pending op; writes made afterwards collect anew.
PendingBatch take_pending_writes();

// Puts back a batch that did not reach the database, and asks for a round to
// try again. An op recorded since the batch was taken is newer and stays.
void restore_pending_writes(const PendingBatch& batch);

// Every key ever passed to remove_value in this process. Hydration uses it so
// that a stored row never revives a key removed before the rows arrived.
const StringSet& removed_keys();

namespace detail {
void record_removed_key(std::string_view key);
}  // namespace detail

}  // namespace app_client_store
