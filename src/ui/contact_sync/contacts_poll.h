#pragma once
// The address-book poll of the contact sync. Main thread only.

#include <chrono>
#include <string_view>

#include "veltra/spawn.h"
#include "veltra/task.h"

namespace tavik::contact_sync {

inline constexpr std::chrono::milliseconds kContactsPollPeriod = std::chrono::seconds(60);

// Calls window.__app_read_contacts() when the page defines it, ignoring
// whatever it throws. The desktop page defines none.
extern const std::string_view kReadContactsScript;

// Starts a drain of the pending uploads into `drains` when the queue is not
// empty; an empty queue starts nothing.
void start_pending_upload_drain(veltra::TaskScope& drains);

// A round is an inbox pass (process_contact_inbox), then a drain of the
// pending uploads when any wait. Starts the page hook, runs a round,
// evaluates kReadContactsScript once (its answer is not read) and reads the
// remembered address-book file into the inbox (address_book_file.h), which
// it watches while it runs; then forever:
// waits until woken (contacts_poll_wake) or kContactsPollPeriod passes, and
// runs a round, first reading the address book again as above when an
// account is signed in whose session is not the one of the last read (a
// sign-out or another sign-in since; a renewal of the session is the same
// session). Ends only when its scope is destroyed; the hook and the drains
// it started end with it.
veltra::Task<void> contacts_poll_task();

}  // namespace tavik::contact_sync
