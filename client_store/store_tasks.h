#pragma once
// The store's tasks, started once by the root component, and the final flush.

#include <expected>

#include "client_store/durable_medium.h"
#include "veltra/task.h"

namespace app_client_store {

// Opens the database named by init on the blocking pool, loads every row into
// the map, records the store's health (store_health.h) and then raises
// STORE_READY. Keys written or removed before the rows arrive keep their newer
// state. A damaged database gives up only its unreadable rows and is set
// aside for a new one; one that cannot be opened or written leaves the store
// in memory; a row without a usable value is reported and reads as none. Runs
// once per process.
veltra::Task<void> hydrate_store();

// Starts hydrate_store's read of the database on the blocking pool at once, so
// that the rows are loaded by the time the root starts hydration. What is read
// and when the store counts as ready do not change: hydrate_store still takes
// the rows, writes made meanwhile still win, and it alone raises STORE_READY.
// Call after init, from the main thread.
void begin_store_read();

// After hydration, 500 ms after a flush request (flush_request.h; every
// write asks): runs the flush hook, then drains the pending writes and writes
// them in one transaction (a Put stores the key's current bytes, a Remove
// deletes the key). It sleeps without a timer while nothing is pending.
// Rounds never overlap; a failed round keeps its batch and asks again.
veltra::Task<void> store_flush_task();

// The store's watcher. The database has one writer, this process, so there is
// nothing to watch: the task only waits, and never completes.
veltra::Task<void> store_watch_task();

// The final flush when the program ends normally: runs the flush hook, then
// writes every pending change on the calling (main) thread, after any round
// in flight. Errors when the changes could not be written (they stay pending)
// or the store has no database.
std::expected<void, MediumError> flush_now();

// After a sign-out wiped the account's keys: flush_now, then rebuilds the
// database from the rows that are left and empties its WAL, so that nothing
// the removed keys held stays in the files, and removes the copies a damaged
// database was set aside as (open_database.h), which hold the same text. On
// the calling (main) thread: the store that is left is small. A store without
// an open database only has its damaged copies removed. Errors as flush_now,
// when the rebuild failed (the rows stay as they are), or when a copy could
// not be removed.
std::expected<void, MediumError> scrub_store();

// At exit, after flush_now: moves the WAL into the database and closes it, so
// no -wal is left beside it. Later flushes have nowhere to write.
void close_store();

}  // namespace app_client_store
