#include "src/ui/contacts/contact_joined/contact_joined.h"

#include "client_store/typed_access.h"

namespace tavik::contacts {

ContactJoinedEventsList load_contact_joined() {
  return app_client_store::get_value<ContactJoinedEventsList>(kContactJoinedKey)
      .value_or(ContactJoinedEventsList{});
}

void store_contact_joined(const ContactJoinedEventsList& list) {
  app_client_store::set_value(kContactJoinedKey, list);
}

void dismiss_contact_joined(std::string_view phone, std::string_view account) {
  ContactJoinedEventsList kept;
  const ContactJoinedEventsList& all = CONTACT_JOINED.peek();
  for (const ContactJoinedEvent& e : all.entries()) {
    if (e.phone() == phone && e.account() == account) continue;
    *kept.add_entries() = e;
  }
  if (kept.entries_size() == all.entries_size()) return;
  CONTACT_JOINED.set(std::move(kept));
}

}  // namespace tavik::contacts
