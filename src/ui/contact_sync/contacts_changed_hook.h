#pragma once
// The page's door for the address book: window.appContactsChanged(json)
// hands each non-empty text to the contact inbox and wakes the contacts
// poll. Main thread only.

#include <string_view>

#include "veltra/notify.h"
#include "veltra/task.h"

namespace tavik::contact_sync {

extern const std::string_view kContactsChangedHookScript;

// Wakes the contacts poll before its period is up.
veltra::Notify& contacts_poll_wake();

// Defines the hook in the page at once (before anything asks the page for
// contacts) and returns the task that files every text it sends, which ends
// when the page's channel closes or its scope is destroyed.
veltra::Task<void> install_contacts_changed_hook();

}  // namespace tavik::contact_sync
