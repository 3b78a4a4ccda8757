#include "src/ui/contact_sync/contacts_poll.h"

#include <utility>

#include "src/ui/contact_sync/address_book_file.h"
#include "src/ui/contact_sync/contact_inbox.h"
#include "src/ui/contact_sync/contact_uploads.h"
#include "src/ui/contact_sync/contacts_changed_hook.h"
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

veltra::Task<void> contacts_poll_task() {
  // The hook and the drains end with the poll, as the session's other work does.
  veltra::TaskScope work;
  AddressBookFollowing address_book;
  work.spawn(install_contacts_changed_hook());
  process_contact_inbox();
  start_pending_upload_drain(work);
  veltra::evaluate(kReadContactsScript);
  // The desktop page has no address book of its own: the chosen file
  // answers in its place.
  read_address_book();
  for (;;) {
    co_await contacts_poll_wake().wait_or_timeout(kContactsPollPeriod);
    process_contact_inbox();
    start_pending_upload_drain(work);
  }
}

}  // namespace tavik::contact_sync
