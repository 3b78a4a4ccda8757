#include "src/ui/contact_sync/contact_ledger.h"

#include <utility>

#include "client_store/typed_access.h"
#include "src/models/white_space.h"

namespace tavik::contact_sync {

std::string phone_key(std::string_view phone) {
  std::string digits;
  for (char c : phone)
    if (c >= '0' && c <= '9') digits.push_back(c);
  return digits;
}

ContactLedgerMap load_contact_ledger() {
  return app_client_store::get_value<ContactLedgerMap>(kContactLedgerKey).value_or(ContactLedgerMap{});
}

void save_contact_ledger(const ContactLedgerMap& ledger) {
  app_client_store::set_value(kContactLedgerKey, ledger);
}

std::vector<ContactPair> merge_contact_ledger(const std::vector<ContactPair>& contacts, std::int64_t now_ms) {
  std::vector<ContactPair> changed;
  ContactLedgerMap ledger = CONTACT_LEDGER.peek();
  auto& entries = *ledger.mutable_entries();
  for (const ContactPair& contact : contacts) {
    std::string key = phone_key(contact.phone);
    if (key.empty()) continue;
    std::string name(models::trim_white_space(contact.name));
    const bool named = !name.empty();
    auto found = entries.find(key);
    if (found != entries.end()) {
      ContactLedgerEntry& entry = found->second;
      if (!named || name == entry.current_name()) continue;
      entry.set_current_name(name);
      NamePull* pull = entry.add_name_history();
      pull->set_name(name);
      pull->set_pulled_at_ms(now_ms);
    } else {
      ContactLedgerEntry& entry = entries[key];
      entry.set_phone(key);
      entry.set_current_name(name);
      entry.set_first_pulled_at_ms(now_ms);
      if (!named) continue;
      NamePull* pull = entry.add_name_history();
      pull->set_name(name);
      pull->set_pulled_at_ms(now_ms);
    }
    changed.push_back({std::move(name), std::move(key)});
  }
  CONTACT_LEDGER.set(std::move(ledger));
  return changed;
}

}  // namespace tavik::contact_sync
