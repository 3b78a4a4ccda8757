#include "src/ui/contact_sync/contacts_poll.h"

#include "veltra/logging.h"
#include "veltra/time.h"
#include "veltra/vdom/document.h"

namespace tavik::contact_sync {

void process_contact_inbox() {
  veltra::log::logger("contacts")->debug("contacts_poll_task: inbox pass (no address-book sync here)");
}

veltra::Task<void> contacts_poll_task() {
  process_contact_inbox();
  veltra::evaluate(kReadContactsScript);
  for (;;) {
    co_await veltra::sleep(kContactsPollPeriod);
    process_contact_inbox();
  }
}

}  // namespace tavik::contact_sync
