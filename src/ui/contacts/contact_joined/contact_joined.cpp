/*
 * Remembers which address-book numbers already belong to an account and turns new matches into a
 * newest-first list of joined contacts. record_contact_joined_events compares each row with the
 * stored seen map, updates that map, and then rebuilds the list held by CONTACT_JOINED.
 * dismiss_contact_joined rebuilds the same list without one phone and account pair. The loader and
 * the store function are the two ends of that signal's saved copy.
 */
#include "src/ui/contacts/contact_joined/contact_joined.h"

#include "client_store/typed_access.h"
#include "src/models/white_space.h"
#include "src/ui/local_store/bool_values.h"
#include "src/ui/local_store/text_maps.h"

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
  // No entry is ever added here, so equal counts mean that nothing matched.
  if (kept.entries_size() == all.entries_size()) return;
  CONTACT_JOINED.set(std::move(kept));
}

void record_contact_joined_events(const std::vector<ContactMatch>& rows, std::int64_t now_ms) {
  const bool initialised = local_store::get_bool_value(kContactJoinedInitKey).value_or(false);
  local_store::TextMap seen = local_store::load_text_map(kContactJoinedSeenKey);
  bool seen_changed = false;
  std::vector<ContactJoinedEvent> fresh;
  for (const ContactMatch& row : rows) {
    const std::string phone(models::trim_white_space(row.phone));
    if (!row.on_platform || row.account.empty() || phone.empty()) continue;
    auto it = seen.find(phone);
    if (it != seen.end() && it->second == row.account) continue;
    // Updating the map inside the loop also makes a second identical row in the same batch count
    // as seen.
    seen[phone] = row.account;
    seen_changed = true;
    if (!initialised) continue;
    ContactJoinedEvent event;
    event.set_phone(phone);
    event.set_name(std::string(models::trim_white_space(row.name)));
    event.set_account(row.account);
    event.set_handle(row.handle);
    event.set_joined_at_ms(now_ms);
    fresh.push_back(std::move(event));
  }
  if (!initialised) local_store::store_put_bool(kContactJoinedInitKey, true);
  if (seen_changed) local_store::store_text_map(kContactJoinedSeenKey, seen);
  if (fresh.empty()) return;
  std::vector<ContactJoinedEvent> list(CONTACT_JOINED.peek().entries().begin(),
                                       CONTACT_JOINED.peek().entries().end());
  // Each insert goes to the front, so fresh events A, B end up as B, A, followed by the older
  // ones.
  for (ContactJoinedEvent& event : fresh) {
    std::erase_if(list, [&](const ContactJoinedEvent& e) {
      return e.phone() == event.phone() && e.account() == event.account();
    });
    list.insert(list.begin(), std::move(event));
  }
  // The tail holds the oldest events: 98 kept plus 5 fresh makes 103, and the last 3 are dropped.
  if (list.size() > static_cast<std::size_t>(kMaxContactJoinedEvents)) list.resize(kMaxContactJoinedEvents);
  ContactJoinedEventsList stored;
  for (ContactJoinedEvent& e : list) *stored.add_entries() = std::move(e);
  CONTACT_JOINED.set(std::move(stored));
}

}  // namespace tavik::contacts
