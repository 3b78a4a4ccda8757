#pragma once
// Writes of a key whose encoding waits until its bytes are needed. An owner
// whose value changes an entry at a time (marks per chat, pinned messages per
// chat) would otherwise encode the whole value on every change; deferred, it
// is encoded once for all the changes between two uses of the bytes. Main
// thread only.

#include <functional>
#include <string_view>

namespace app_client_store {

// Records that the key's value changed and that `write`, which sets the key
// (set_value) from its owner's current value, is to run before the key's
// bytes are next needed: a read of the key, a listing of keys, or a flush
// round, which then writes them to the database. Marks the key for the next
// flush and wakes its subscribers now, as set_value does; the deferred write
// wakes them no more. A deferral already pending for the key is kept as it
// is, since its write reads the current value. A set_value or remove_value of
// the key drops it: that write is newer.
void defer_key_write(std::string_view key, std::function<void()> write);

// Runs every pending deferred write (a flush round does, first).
void run_deferred_writes();

namespace detail {

// Runs the key's deferred write, if one is pending.
void run_deferred_write(std::string_view key);
// Runs the pending deferred writes of the keys that begin with `prefix`.
void run_deferred_writes_with_prefix(std::string_view prefix);
// Called by every write of the key: drops a pending deferral, and says
// whether this write is that deferral's own (which wakes nobody).
bool settle_deferral_for_write(std::string_view key);
// Drops a pending deferral without running it (the key was removed).
void drop_deferred_write(std::string_view key);

}  // namespace detail

}  // namespace app_client_store
