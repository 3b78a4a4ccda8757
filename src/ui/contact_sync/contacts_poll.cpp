#include "src/ui/contact_sync/contacts_poll.h"

#include <utility>

#include "src/ui/contact_sync/address_book_file.h"
#include "src/ui/contact_sync/contact_inbox.h"
#include "src/ui/contact_sync/contact_uploads.h"
#include "src/ui/contact_sync/contacts_changed_hook.h"
#include "src/ui/state/identity/identity.h"
#include "src/ui/state/identity/session_scope.h"
#include "veltra/logging.h"
#include "veltra/spawn.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::contact_sync {

void start_pending_upload_drain(veltra::TaskScope& drains) {
  PendingUploads pending = load_contact_pending_uploads();
  if (pending.empty()) return;
  drains.spawn(drain_contact_pending_uploads(std::move(pending)));
}

namespace {

void read_device_address_book() {
  veltra::evaluate(kReadContactsScript);
  // The desktop page has no address book of its own: the chosen file
  // answers in its place.
  read_address_book();
}

}  // namespace

veltra::Task<void> contacts_poll_task() {
  // The hook and the drains end with the poll, as the session's other work does.
  veltra::TaskScope work;
  AddressBookFollowing address_book;
  work.spawn(install_contacts_changed_hook());
  process_contact_inbox();
  start_pending_upload_drain(work);
  // The session of the last read: a renewal of it keeps it, a sign-out or
  // another sign-in ends it.
  identity::SessionScope read_for = identity::current_session_scope();
  read_device_address_book();
  for (;;) {
    co_await contacts_poll_wake().wait_or_timeout(kContactsPollPeriod);
    // The poll outlives sign-out: the next account signed in gets its own read.
    if (identity::signed_in_account_id() && !identity::session_scope_holds(read_for)) {
      read_for = identity::current_session_scope();
      read_device_address_book();
    }
    process_contact_inbox();
    start_pending_upload_drain(work);
  }
}

}  // namespace tavik::contact_sync
