#pragma once
// The address-book poll of the contact sync. Main thread only.

#include <chrono>
#include <string_view>

#include "veltra/task.h"

namespace tavik::contact_sync {

inline constexpr std::chrono::milliseconds kContactsPollPeriod = std::chrono::seconds(60);

// Calls window.__app_read_contacts() when the page defines it, ignoring
// whatever it throws. The desktop page defines none.
extern const std::string_view kReadContactsScript;

// One pass over the contact inbox. The address-book sync that fills and
// parses the inbox is not built on this platform, so a pass only notes
// itself in the "contacts" log at debug level.
void process_contact_inbox();

// Runs an inbox pass, evaluates kReadContactsScript once (its answer is not
// read), then forever: sleeps kContactsPollPeriod and runs an inbox pass.
// Ends only when its scope is destroyed.
veltra::Task<void> contacts_poll_task();

}  // namespace tavik::contact_sync
